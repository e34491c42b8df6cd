/*
 * Keeps the stream's bytes in one realloc-grown block with three numbers beside it: size, capacity
 * and position. A Write past the end goes through SetSize, which calls Reserve and only then moves
 * mSize, so a failed allocation leaves content and position as they were.
 */
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

QNVMemoryStream::QNVMemoryStream()
    : mBuffer(nullptr)
    , mSize(0)
    , mCapacity(0)
    , mPosition(0)
{
}

QNVMemoryStream::~QNVMemoryStream()
{
    Clear();
}

void QNVMemoryStream::Clear()
{
    free(mBuffer);
    mBuffer = nullptr;
    mSize = mCapacity = mPosition = 0;
}

bool QNVMemoryStream::Reserve(int aNeed)
{
    if (aNeed <= mCapacity)
        return true;
    // Worked out in long long because the added quarter could overflow an int. A need of 65 gives
    // 81 and a need of 100 gives 125.
    long long capacity = aNeed <= 64 ? 64 : static_cast<long long>(aNeed) + aNeed / 4;
    if (capacity > INT_MAX)
        capacity = INT_MAX;
    // Kept in its own variable, as a failed realloc leaves the old block alive and mBuffer must
    // still own it.
    void* grown = realloc(mBuffer, static_cast<size_t>(capacity));
    if (!grown)
        return false;
    mBuffer = static_cast<unsigned char*>(grown);
    mCapacity = static_cast<int>(capacity);
    return true;
}

bool QNVMemoryStream::SetSize(int aSize)
{
    if (aSize < 0 || !Reserve(aSize))
        return false;
    mSize = aSize;
    return true;
}

bool QNVMemoryStream::Seek(int aPosition)
{
    if (aPosition < 0 || aPosition > mSize)
        return false;
    mPosition = aPosition;
    return true;
}

bool QNVMemoryStream::Read(void* aBuffer, int aCount)
{
    if (!aBuffer || aCount < 0 || aCount > mSize - mPosition)
        return false;
    // With no bytes to copy, mBuffer may still be null, which memcpy must not be given.
    if (aCount > 0)
        memcpy(aBuffer, mBuffer + mPosition, static_cast<size_t>(aCount));
    mPosition += aCount;
    return true;
}

bool QNVMemoryStream::Write(const void* aBuffer, int aCount)
{
    // Checking against INT_MAX - mPosition keeps the additions below from overflowing.
    if (aCount < 0 || (aCount > 0 && !aBuffer) || aCount > INT_MAX - mPosition)
        return false;
    if (mPosition + aCount > mSize && !SetSize(mPosition + aCount))
        return false;
    if (aCount > 0)
        memcpy(mBuffer + mPosition, aBuffer, static_cast<size_t>(aCount));
    mPosition += aCount;
    return true;
}
