// QNVFileStream: a stream over a run-time library file.
#pragma once

#include "libs/foundation/streams/QNVStream.h"

#include <cstdio>

class QNVString;

class QNVFileStream : public QNVStream
{
public:
    QNVFileStream();
    ~QNVFileStream() override;

    QNVFileStream(const QNVFileStream&) = delete;
    QNVFileStream& operator=(const QNVFileStream&) = delete;

    // Opens for reading ("rb"); aDenyWrite keeps other writers out while it is open.
    bool OpenRead(const QNVString& aPath, bool aDenyWrite = true);
    // Creates or truncates for writing ("wb"), denying all other access. With
    // aRefuseExisting set, an existing file answers false and is left untouched.
    bool OpenWrite(const QNVString& aPath, bool aRefuseExisting = false);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }

    int Size() const override;
    int Position() const override;
    // Refused when closed or read only; the position stays.
    bool SetSize(int aSize) override;
    // A position past the end is accepted.
    bool Seek(int aPosition) override;
    // A count of 0 answers false.
    bool Read(void* aBuffer, int aCount) override;
    // A count of 0 answers true. Refused when read only.
    bool Write(const void* aBuffer, int aCount) override;

protected:
    FILE* mFile;
    bool mReadOnly;
    bool mLastAccessRead; // flush between a write and a read, and between a read and a write
    int mPosition;        // tracked position; the file is kept at it even after a failed access
};
