#include "libs/launcher/download/HttpResponseReader.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/launcher/download/HttpDownloadText.h"
#include "libs/network/c_network_connection.h"

void HttpResponseReader::Begin(QNVStream* aTarget)
{
    mTarget = aTarget;
    mHeaderDone = false;
    mSeparator = QNVString();
    mStatus = 0;
    mContentLength = 0;
    mReceived = 0;
    mPercent = 0;
}

HttpResponseReader::Receipt HttpResponseReader::Receive(const char* aData, int aLength, int aBufferSize)
{
    Receipt receipt;
    if (aData == nullptr || aLength <= 0)
        return receipt;
    if (!mHeaderDone)
    {
        QNVString separator;
        const int headerLength = HttpHeaderEnd(aData, aLength, separator);
        if (headerLength == 0)
        {
            if (aLength >= aBufferSize)
                receipt.close_code = kHeaderTooLong;
            return receipt;
        }
        QNVString header(aData, headerLength);
        header.MakeLower();
        mSeparator = separator;
        mStatus = HttpHeaderStatus(header);
        // A negative declaration counts as none.
        mContentLength = HttpHeaderInt(header, "content-length", mSeparator, 0);
        if (mContentLength < 0)
            mContentLength = 0;
        mHeaderDone = true;
        receipt.consumed = headerLength;
        if (mStatus == 200 && mContentLength > 0 && mTarget != nullptr)
        {
            // Reserve ahead when the target is a memory stream (it is for the archives).
            if (QNVMemoryStream* memory = dynamic_cast<QNVMemoryStream*>(mTarget))
                memory->Reserve(mContentLength < kMaxReserve ? mContentLength : kMaxReserve);
        }
    }
    if (receipt.consumed < aLength)
    {
        if (mStatus != 200 || mTarget == nullptr)
        {
            // The body of a failure is of no use: dropped.
            receipt.consumed = aLength;
            return receipt;
        }
        const int stored = StoreBody(aData + receipt.consumed, aLength - receipt.consumed, receipt);
        if (stored >= 0)
            receipt.consumed += stored;
    }
    return receipt;
}

int HttpResponseReader::StoreBody(const char* aData, int aLength, Receipt& aReceipt)
{
    // Bytes past the declared length are not part of the archive; the count left is taken
    // by subtraction, in 64 bits.
    long long count = aLength;
    if (mContentLength > 0 && count > mContentLength - mReceived)
        count = mContentLength - mReceived;
    if (count > 0 && !mTarget->Write(aData, static_cast<int>(count)))
    {
        aReceipt.close_code = kWriteFailed;
        return -1;
    }
    if (count > 0)
        mReceived += count;
    // 64-bit arithmetic: received * 100 passes 2^31 at about 21 MB; no total, no percent.
    mPercent = mContentLength > 0 ? static_cast<int>(mReceived * 100 / mContentLength) : 0;
    aReceipt.body = true;
    return aLength;
}

HttpResponseReader::Ending HttpResponseReader::End(bool aByThisSide, int aError) const
{
    // Complete: a 200 response whose declared length has arrived in full, or, without a
    // declared length, whose server closed the connection after the body.
    const bool ok = mStatus == 200 && mHeaderDone;
    const bool lengthKnown = mContentLength > 0;
    const bool peerClosed = !aByThisSide && aError == c_network_connection::error_peer_closed;
    if (ok && (lengthKnown ? mReceived == mContentLength : peerClosed))
        return kComplete;
    if (aByThisSide)
        return kEndedHere;
    const bool cutShort = ok && lengthKnown && mReceived < mContentLength;
    if (aError == c_network_connection::error_peer_closed && !cutShort)
        return kHttpFailed;
    return kBroken;
}
