// QNVVirtualStream: a read-only stream over one entry of a resource pack. It reads
// through the pack's own stream at the moment of each Read, so several may be open.
#pragma once

#include "libs/foundation/streams/QNVStream.h"

class QNVPackFile;
class QNVString;

class QNVVirtualStream : public QNVStream
{
public:
    QNVVirtualStream();
    ~QNVVirtualStream() override;

    QNVVirtualStream(const QNVVirtualStream&) = delete;
    QNVVirtualStream& operator=(const QNVVirtualStream&) = delete;

    // Releases any bound entry; false for no pack or a name the pack lacks.
    bool Open(QNVPackFile* aPack, const QNVString& aName);
    void Close();
    bool IsOpen() const { return mPack != nullptr; }

    int Size() const override;
    int Position() const override;
    bool SetSize(int aSize) override;  // refused
    bool Seek(int aPosition) override; // 0..size
    // False when unbound or reading past the entry's end; advances only on success.
    bool Read(void* aBuffer, int aCount) override;
    bool Write(const void* aBuffer, int aCount) override; // refused

private:
    friend class QNVPackFile;
    void Detach(); // the pack closed under us

    QNVPackFile* mPack;
    int mEntryOffset;
    int mEntrySize;
    int mPosition;
};
