// Host build: the file stream over the C library's FILE (no share modes on the host; a
// name is used as given, backslashes turned into slashes).
#include "foundation/streams/QNVFileStream.h"

#include "foundation/pack/QNVPath.h"
#include "foundation/text/QNVString.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HostPath(const QNVString& aPath)
{
    std::string path = aPath.c_str();
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

}  // namespace

QNVFileStream::QNVFileStream()
    : mFile(nullptr), mReadOnly(false), mLastAccessRead(false), mPosition(0)
{
}

// Destroying an open stream closes its file, so the owner need not call Close first.
QNVFileStream::~QNVFileStream()
{
    Close();
}

bool QNVFileStream::OpenRead(const QNVString& aPath, bool)
{
    // The old file goes first, so a failed open leaves the stream closed, not still on the
    // previous file.
    Close();
    mFile = fopen(HostPath(aPath).c_str(), "rb");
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
    // The refusal must come before fopen, because "wb" empties an existing file.
    if (aRefuseExisting && QNVFileExists(aPath))
        return false;
    mFile = fopen(HostPath(aPath).c_str(), "wb");
    if (!mFile)
        return false;
    mReadOnly = false;
    mLastAccessRead = false;
    mPosition = 0;
    return true;
}

void QNVFileStream::Close()
{
    if (mFile) {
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
    // fstat sees only what has reached the descriptor, so bytes still in the FILE buffer must be
    // flushed or the size comes out too small.
    if (!mLastAccessRead)
        fflush(mFile);
    struct stat status;
    // A file above 2147483647 bytes does not fit the int result and is reported as -1, like a
    // failure.
    if (fstat(fileno(mFile), &status) != 0 || status.st_size > 0x7FFFFFFF)
        return -1;
    return static_cast<int>(status.st_size);
}

int QNVFileStream::Position() const
{
    return mFile ? mPosition : -1;
}

bool QNVFileStream::SetSize(int aSize)
{
    if (!mFile || mReadOnly || aSize < 0)
        return false;
    // ftruncate works on the descriptor behind the FILE buffer, so pending writes go out first.
    // mPosition stays as it was, even when the file becomes shorter.
    fflush(mFile);
    return ftruncate(fileno(mFile), aSize) == 0;
}

bool QNVFileStream::Seek(int aPosition)
{
    if (!mFile || aPosition < 0)
        return false;
    // mPosition follows each successful read and write, so a seek to the current place needs no
    // library call.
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
    // The request is one item of aCount bytes, so it succeeds whole or not at all: with 10 bytes
    // left, asking for 16 returns 0 items.
    if (fread(aBuffer, static_cast<size_t>(aCount), 1, mFile) != 1) {
        clearerr(mFile);
        // A short read has moved the file pointer; it goes back to mPosition so the caller can try
        // again from the same place.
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
    // A zero count succeeds even with a null buffer, as it is tested before the pointer; Read
    // refuses a zero count.
    if (aCount == 0)
        return true;
    if (!aBuffer)
        return false;
    if (mLastAccessRead)
        fflush(mFile);
    mLastAccessRead = false;
    if (fwrite(aBuffer, static_cast<size_t>(aCount), 1, mFile) != 1) {
        clearerr(mFile);
        fseek(mFile, mPosition, SEEK_SET);
        return false;
    }
    mPosition += aCount;
    return true;
}
