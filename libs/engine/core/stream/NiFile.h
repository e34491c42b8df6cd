// NiFile: a buffered engine file. Read mode takes its bytes from a loose file under the
// resource base folder or, failing that, from the resource pack (QNVOpenFile), optionally
// deciphered and patched by the installed resource patcher. The write modes write a
// run-time library file.
#pragma once

#include "libs/engine/core/stream/NiBinaryStream.h"

#include <cstdio>

class QNVPackFile;
class QNVResourcePatcher;
class QNVStream;
class QNVString;

class NiFile : public NiBinaryStream
{
public:
    enum OpenMode
    {
        READ_ONLY = 0,
        WRITE_ONLY = 1, // truncates
        APPEND_ONLY = 2 // any other value appends as well
    };

    enum
    {
        DEFAULT_BUFFER_SIZE = 32768
    };

    // Opens the file at once; IsOpen tells whether that worked. A buffer size of 0 makes
    // the file unbuffered.
    NiFile(const char* pcFileName, int eMode, unsigned int uiBufferSize = DEFAULT_BUFFER_SIZE);
    ~NiFile() override;

    NiFile(const NiFile&) = delete;
    NiFile& operator=(const NiFile&) = delete;

    bool IsOpen() const override { return m_bGood; }
    unsigned int Read(void* pvBuffer, unsigned int uiBytes) override;
    unsigned int Write(const void* pvBuffer, unsigned int uiBytes) override;
    // iWhence: 0 from the start, 1 from the current position, 2 from the end. A failed
    // seek leaves the file unusable.
    virtual bool Seek(int iOffset, int iWhence);

    // Opens the resource pack (scrambled) and keeps the base folder and the patcher (which
    // stay set even when the pack does not open). False when a pack is already open or
    // the pack file cannot be opened.
    static bool OpenPack(const char* pcPackFile, const char* pcBaseFolder, QNVResourcePatcher* pkPatcher);
    static void ClosePack();

    static QNVPackFile* GetPack();
    static const QNVString& GetBaseFolder();
    static QNVResourcePatcher* GetPatcher();

    // The stream a read-mode file reads from (null when it cannot be opened); the caller
    // owns it.
    static QNVStream* OpenInput(const char* pcFileName);

private:
    unsigned int RawRead(void* pvBuffer, unsigned int uiBytes);
    unsigned int RawWrite(const void* pvBuffer, unsigned int uiBytes);
    bool Flush();

    unsigned int m_uiBufferAllocSize;
    unsigned int m_uiBufferReadSize;
    unsigned int m_uiPos;
    char* m_pBuffer;
    QNVStream* m_pkInput; // read mode
    FILE* m_pFile;        // write modes
    int m_eMode;
    bool m_bGood;
};
