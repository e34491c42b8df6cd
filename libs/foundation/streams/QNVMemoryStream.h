// QNVMemoryStream: a stream over a growable heap buffer that it owns.
#pragma once

#include "libs/foundation/streams/QNVStream.h"

class QNVMemoryStream : public QNVStream
{
public:
    QNVMemoryStream();
    ~QNVMemoryStream() override;

    QNVMemoryStream(const QNVMemoryStream&) = delete;
    QNVMemoryStream& operator=(const QNVMemoryStream&) = delete;

    // Frees the buffer; size, capacity and position become 0.
    void Clear();
    // Grows the buffer to hold at least aNeed bytes: to 64 when aNeed is at most 64,
    // else to aNeed + aNeed / 4. False only when memory runs out.
    bool Reserve(int aNeed);

    int Size() const override { return mSize; }
    int Position() const override { return mPosition; }
    // Reserves, then sets the size; the position stays. False for a negative size
    // or when memory runs out.
    bool SetSize(int aSize) override;
    // 0..size.
    bool Seek(int aPosition) override;
    bool Read(void* aBuffer, int aCount) override;
    // Grows the stream when the data reaches past its end.
    bool Write(const void* aBuffer, int aCount) override;

    // The owner may read and write the content directly.
    unsigned char* Buffer() { return mBuffer; }
    const unsigned char* Buffer() const { return mBuffer; }
    int Capacity() const { return mCapacity; }

private:
    unsigned char* mBuffer;
    int mSize;
    int mCapacity;
    int mPosition;
};
