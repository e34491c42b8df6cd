// The response side of one archive download, apart from its connection: the header (status
// and declared length) once it has arrived whole, then the body into the target stream,
// never past the declared length; and what the end of the connection means for the
// download. The HTTP client hands it the received bytes on its receive thread.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStream;

class HttpResponseReader
{
public:
    // What the end of the connection means.
    enum Ending
    {
        kComplete,   // a 200 response whose body arrived whole
        kEndedHere,  // closed by this side before that
        kHttpFailed, // the server closed after another status (Status())
        kBroken,     // a connection error, also a 200 body cut short
    };
    // What one piece of received bytes did.
    struct Receipt
    {
        int consumed = 0;   // bytes taken; the rest comes again in front of the next piece
        bool body = false;  // bytes of a 200 response's body arrived (the progress changed)
        int close_code = 0; // the connection is to be closed with this code (0: not)
    };
    // Connection codes the reader closes with.
    static constexpr int kWriteFailed = 7;    // the target stream refused the bytes
    static constexpr int kHeaderTooLong = 8;  // no header end within the receive buffer
    // Room reserved ahead in a memory-stream target for a body of declared length; larger
    // declarations grow as the bytes arrive.
    static constexpr int kMaxReserve = 256 * 1024 * 1024;

    // A new response into aTarget (not owned; it outlives the response).
    void Begin(QNVStream* aTarget);
    // Takes what the connection received; aBufferSize is the connection's receive buffer,
    // which a header must end within.
    Receipt Receive(const char* aData, int aLength, int aBufferSize);
    // aError is the connection's code (0 when this side closed it).
    Ending End(bool aByThisSide, int aError) const;

    bool HeaderDone() const { return mHeaderDone; }
    int Status() const { return mStatus; }
    // The declared body length; 0 when the header declared none (or none that is usable).
    int ContentLength() const { return mContentLength; }
    long long Received() const { return mReceived; }
    // Percent of the declared length received; 0 without one.
    int Percent() const { return mPercent; }

private:
    int StoreBody(const char* aData, int aLength, Receipt& aReceipt);

    QNVStream* mTarget = nullptr;
    bool mHeaderDone = false;
    QNVString mSeparator;
    int mStatus = 0;
    int mContentLength = 0;
    long long mReceived = 0;
    int mPercent = 0;
};
