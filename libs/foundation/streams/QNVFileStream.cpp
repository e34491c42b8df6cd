#include "libs/foundation/streams/QNVFileStream.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/platform/PlatformFiles.h"

QNVFileStream::QNVFileStream()
    : mFile(nullptr)
    , mReadOnly(false)
    , mLastAccessRead(false)
    , mPosition(0)
{
}

QNVFileStream::~QNVFileStream()
{
    Close();
}

bool QNVFileStream::OpenRead(const QNVString& aPath, bool aDenyWrite)
{
    Close();
    // By the lower-cased full path, as every reader of the library opens files.
    const int share = aDenyWrite ? KvPlatform::kShareDenyWrite : KvPlatform::kShareDenyNone;
    mFile = xni_fsopen(aPath.c_str(), "rb", share);
    if (!mFile)
        return false;
    mReadOnly = true;
    mLastAccessRead = true;
    mPosition = 0;
    return true;
}

bool QNVFileStream::OpenWrite(const QNVString& aPath, bool aRefuseExisting)
{
    Close();
    if (aRefuseExisting && QNVFileExists(aPath))
        return false;
    // By the name as given, so a new file keeps the letter case of its name.
    mFile = KvPlatform::OpenFile(aPath.c_str(), "wb", KvPlatform::kShareDenyAll);
    if (!mFile)
        return false;
    mReadOnly = false;
    mLastAccessRead = false;
    mPosition = 0;
    return true;
}

void QNVFileStream::Close()
{
    if (mFile)
    {
        fclose(mFile);
        mFile = nullptr;
    }
    mReadOnly = false;
    mPosition = 0;
}

int QNVFileStream::Size() const
{
    if (!mFile)
        return -1;
    if (!mLastAccessRead)
        fflush(mFile); // buffered writes count
    const long length = KvPlatform::FileLength(mFile);
    return length < 0 ? -1 : static_cast<int>(length);
}

int QNVFileStream::Position() const
{
    return mFile ? mPosition : -1;
}

bool QNVFileStream::SetSize(int aSize)
{
    if (!mFile || mReadOnly || aSize < 0)
        return false;
    fflush(mFile);
    return KvPlatform::SetFileLength(mFile, aSize);
}

bool QNVFileStream::Seek(int aPosition)
{
    if (!mFile || aPosition < 0)
        return false;
    if (aPosition == mPosition)
        return true;
    if (fseek(mFile, aPosition, SEEK_SET) != 0)
        return false;
    mPosition = aPosition;
    return true;
}

bool QNVFileStream::Read(void* aBuffer, int aCount)
{
    if (!mFile || !aBuffer || aCount <= 0)
        return false;
    if (!mLastAccessRead)
        fflush(mFile);
    mLastAccessRead = true;
    if (fread(aBuffer, static_cast<size_t>(aCount), 1, mFile) != 1)
    {
        // A short read moved the file; put it back at the tracked position so that
        // the next read or seek sees the bytes the position says.
        clearerr(mFile);
        fseek(mFile, mPosition, SEEK_SET);
        return false;
    }
    mPosition += aCount;
    return true;
}

bool QNVFileStream::Write(const void* aBuffer, int aCount)
{
    if (!mFile || mReadOnly || aCount < 0)
        return false;
    if (aCount == 0)
        return true;
    if (!aBuffer)
        return false;
    if (mLastAccessRead)
        fflush(mFile);
    mLastAccessRead = false;
    if (fwrite(aBuffer, static_cast<size_t>(aCount), 1, mFile) != 1)
    {
        clearerr(mFile);
        fseek(mFile, mPosition, SEEK_SET);
        return false;
    }
    mPosition += aCount;
    return true;
}
