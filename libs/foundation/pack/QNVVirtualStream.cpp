/*
 * Presents one pack entry as a stream with its own position, turning each read into a read at an
 * absolute file position by the pack. Open binds it to the pack; its own Close or the pack's Close
 * ends the binding, after which sizes and positions are -1 and seeks and reads fail.
 */
#include "libs/foundation/pack/QNVVirtualStream.h"

#include "libs/foundation/pack/QNVPackFile.h"

QNVVirtualStream::QNVVirtualStream()
    : mPack(nullptr)
    , mEntryOffset(0)
    , mEntrySize(0)
    , mPosition(0)
{
}

QNVVirtualStream::~QNVVirtualStream()
{
    Close();
}

bool QNVVirtualStream::Open(QNVPackFile* aPack, const QNVString& aName)
{
    Close();
    int offset = 0;
    int size = 0;
    if (!aPack || !aPack->OpenEntry(aName, offset, size))
        return false;
    mPack = aPack;
    mPack->Bind(this);
    mEntryOffset = offset;
    mEntrySize = size;
    mPosition = 0;
    return true;
}

void QNVVirtualStream::Close()
{
    if (mPack)
    {
        mPack->Unbind(this);
        mPack->ReleaseEntry();
    }
    Detach();
}

void QNVVirtualStream::Detach()
{
    mPack = nullptr;
    mEntryOffset = mEntrySize = mPosition = 0;
}

int QNVVirtualStream::Size() const
{
    return mPack ? mEntrySize : -1;
}

int QNVVirtualStream::Position() const
{
    return mPack ? mPosition : -1;
}

bool QNVVirtualStream::SetSize(int)
{
    return false;
}

bool QNVVirtualStream::Seek(int aPosition)
{
    if (!mPack || aPosition < 0 || aPosition > mEntrySize)
        return false;
    mPosition = aPosition;
    return true;
}

bool QNVVirtualStream::Read(void* aBuffer, int aCount)
{
    // Seek and Read keep mPosition within 0 to mEntrySize, so the difference is never negative. At
    // position 8 of a 10-byte entry, reading 3 bytes fails outright instead of giving 2.
    if (!mPack || !aBuffer || aCount < 0 || aCount > mEntrySize - mPosition)
        return false;
    if (aCount == 0)
        return true;
    if (!mPack->ReadAt(aBuffer, mEntryOffset + mPosition, aCount))
        return false;
    mPosition += aCount;
    return true;
}

bool QNVVirtualStream::Write(const void*, int)
{
    return false;
}
