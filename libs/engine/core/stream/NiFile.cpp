/*
 * Gives the engine buffered reading and writing over two back ends: a foundation stream in read
 * mode and a C file handle in the write modes. Read and Write work on one buffer and fall through
 * to RawRead and RawWrite when it runs empty or full. m_uiPos is shared by both directions: the
 * next unread byte when reading, the number of pending bytes when writing. Read mode depends on
 * the pack, base folder and patcher kept in file-level globals, so OpenPack has to run before
 * files that live in the pack are opened.
 */
#include "libs/engine/core/stream/NiFile.h"

#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/crypto/QNVResourcePatcher.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/log/c_xni_file.h"

#include <cstring>

namespace
{

// The resource globals of the file layer.
QNVPackFile* g_pkPack = nullptr;
// Not owned: ClosePack deletes the pack but leaves this pointer set, so the patcher must outlive
// later calls of OpenInput.
QNVResourcePatcher* g_pkPatcher = nullptr;

QNVString& BaseFolder()
{
    // Built on first use, so it is ready even when another static initialiser asks for it.
    static QNVString s_kBaseFolder;
    return s_kBaseFolder;
}

// Copies the rest of aSource into a new memory stream rewound to 0; null on failure.
QNVMemoryStream* CopyToMemory(QNVStream* pkSource)
{
    QNVMemoryStream* pkMemory = new QNVMemoryStream;
    if (!pkMemory->CopyFrom(pkSource) || !pkMemory->Seek(0))
    {
        delete pkMemory;
        return nullptr;
    }
    return pkMemory;
}

} // namespace

NiFile::NiFile(const char* pcFileName, int eMode, unsigned int uiBufferSize)
    : m_uiBufferAllocSize(uiBufferSize)
    , m_uiBufferReadSize(0)
    , m_uiPos(0)
    , m_pBuffer(nullptr)
    , m_pkInput(nullptr)
    , m_pFile(nullptr)
    , m_eMode(eMode)
    , m_bGood(false)
{
    // A null name leaves the file closed, with no handle and no buffer.
    if (!pcFileName)
        return;
    if (eMode == READ_ONLY)
    {
        m_pkInput = OpenInput(pcFileName);
        m_bGood = m_pkInput != nullptr;
    }
    else
    {
        m_pFile = xni_fopen(pcFileName, eMode == WRITE_ONLY ? "wb" : "ab");
        m_bGood = m_pFile != nullptr;
    }
    // The buffer exists only for an open file with a non-zero size; the other methods rely on
    // m_bGood or the size before touching it.
    if (m_bGood && m_uiBufferAllocSize != 0)
        m_pBuffer = new char[m_uiBufferAllocSize];
}

NiFile::~NiFile()
{
    if (m_pkInput || m_pFile)
    {
        // Pending bytes must go out before the handle closes. After a failed write or seek m_bGood
        // is false and they are dropped.
        if (m_bGood)
            Flush();
        if (m_pFile)
            xni_fclose(m_pFile);
        delete m_pkInput;
    }
    delete[] m_pBuffer;
}

// Opens the stream, then deciphers it, then patches it, so patches apply to plain bytes. Without a
// patcher the opened stream is returned as it is. On each failure path the streams made so far are
// deleted and null is returned.
QNVStream* NiFile::OpenInput(const char* pcFileName)
{
    QNVStream* pkStream = QNVOpenFile(pcFileName, g_pkPack, BaseFolder(), true);
    if (!pkStream || !g_pkPatcher)
        return pkStream;

    const QNVString kName = QNVPathFileName(QNVNormalizePath(pcFileName));
    QNVMemoryStream* pkMemory = nullptr;

    if (g_pkPatcher->IsEncrypted(pkStream))
    {
        pkMemory = new QNVMemoryStream;
        if (!g_pkPatcher->Decrypt(pkStream, pkMemory) || !pkMemory->Seek(0))
        {
            delete pkMemory;
            delete pkStream;
            return nullptr;
        }
        // The deciphered copy takes the place of the source, and pkMemory stays set so the patch
        // step below needs no second copy.
        delete pkStream;
        pkStream = pkMemory;
    }

    if (g_pkPatcher->HasPatches(kName))
    {
        // Patches are applied to a memory copy, so the opened source itself is never altered.
        if (!pkMemory)
        {
            pkMemory = CopyToMemory(pkStream);
            delete pkStream;
            pkStream = pkMemory;
            if (!pkMemory)
                return nullptr;
        }
        if (!g_pkPatcher->ApplyPatches(kName, pkMemory))
        {
            // pkStream is the same object as pkMemory by now, so one delete frees both.
            delete pkMemory;
            return nullptr;
        }
    }
    return pkStream;
}

// Cuts the request to what is left, because the stream's Read answers only yes or no: with 10
// bytes left, a request for 50 asks for 10 and returns 10. At the end, or when the stream fails,
// it returns 0.
unsigned int NiFile::RawRead(void* pvBuffer, unsigned int uiBytes)
{
    if (m_pkInput)
    {
        const int iSize = m_pkInput->Size();
        const int iPosition = m_pkInput->Position();
        if (iSize < 0 || iPosition < 0 || iPosition >= iSize)
            return 0;
        unsigned int uiCount = static_cast<unsigned int>(iSize - iPosition);
        if (uiBytes < uiCount)
            uiCount = uiBytes;
        if (uiCount == 0)
            return 0;
        return m_pkInput->Read(pvBuffer, static_cast<int>(uiCount)) ? uiCount : 0;
    }
    if (m_pFile)
        return static_cast<unsigned int>(fread(pvBuffer, 1, uiBytes, m_pFile));
    return 0;
}

unsigned int NiFile::RawWrite(const void* pvBuffer, unsigned int uiBytes)
{
    if (!m_pFile || uiBytes == 0)
        return 0;
    return static_cast<unsigned int>(fwrite(pvBuffer, 1, uiBytes, m_pFile));
}

// In read mode this only discards the buffered bytes, and the stream stays where the last refill
// ended. In the write modes it writes m_uiPos bytes; a short write makes the file unusable.
bool NiFile::Flush()
{
    if (m_eMode == READ_ONLY)
    {
        m_uiBufferReadSize = 0;
        m_uiPos = 0;
        return true;
    }
    if (m_uiPos != 0)
    {
        const unsigned int uiWritten = RawWrite(m_pBuffer, m_uiPos);
        if (uiWritten != m_uiPos)
        {
            m_bGood = false;
            return false;
        }
        m_uiPos = 0;
    }
    return true;
}

// Serves the request from the buffer if it can, otherwise drains the buffer and refills it. With a
// 100-byte buffer read up to 90, a request for 30 copies 10, refills, copies 20, leaves m_uiPos at
// 20 and returns 30. A result below uiBytes means the input ended or failed.
unsigned int NiFile::Read(void* pvBuffer, unsigned int uiBytes)
{
    if (!m_bGood)
        return 0;

    char* pcDest = static_cast<char*>(pvBuffer);
    const unsigned int uiAvailable = m_uiBufferReadSize - m_uiPos;
    if (uiBytes <= uiAvailable)
    {
        if (uiBytes != 0)
            memcpy(pcDest, m_pBuffer + m_uiPos, uiBytes);
        m_uiPos += uiBytes;
        return uiBytes;
    }

    if (uiAvailable != 0)
    {
        memcpy(pcDest, m_pBuffer + m_uiPos, uiAvailable);
        pcDest += uiAvailable;
        uiBytes -= uiAvailable;
    }
    Flush();

    // A remainder larger than the buffer goes straight to the target. With a buffer size of 0 this
    // takes every non-empty read, so the null buffer is never used.
    if (uiBytes > m_uiBufferAllocSize)
        return uiAvailable + RawRead(pcDest, uiBytes);

    m_uiBufferReadSize = RawRead(m_pBuffer, m_uiBufferAllocSize);
    if (m_uiBufferReadSize < uiBytes)
        uiBytes = m_uiBufferReadSize;
    if (uiBytes != 0)
        memcpy(pcDest, m_pBuffer, uiBytes);
    m_uiPos = uiBytes;
    return uiAvailable + uiBytes;
}

unsigned int NiFile::Write(const void* pvBuffer, unsigned int uiBytes)
{
    if (!m_bGood || m_eMode == READ_ONLY)
        return 0;

    const char* pcSource = static_cast<const char*>(pvBuffer);
    const unsigned int uiSpace = m_uiBufferAllocSize - m_uiPos;
    if (uiBytes <= uiSpace)
    {
        if (uiBytes != 0)
            memcpy(m_pBuffer + m_uiPos, pcSource, uiBytes);
        m_uiPos += uiBytes;
        return uiBytes;
    }

    if (uiSpace != 0)
    {
        memcpy(m_pBuffer + m_uiPos, pcSource, uiSpace);
        pcSource += uiSpace;
        uiBytes -= uiSpace;
        // Marks the buffer as full so that Flush writes all of it.
        m_uiPos = m_uiBufferAllocSize;
    }
    if (!Flush())
        return 0;

    // The buffer is empty here, so writing directly keeps the bytes in order. This also covers the
    // unbuffered file.
    if (uiBytes >= m_uiBufferAllocSize)
        return uiSpace + RawWrite(pcSource, uiBytes);

    memcpy(m_pBuffer, pcSource, uiBytes);
    m_uiPos = uiBytes;
    return uiSpace + uiBytes;
}

bool NiFile::Seek(int iOffset, int iWhence)
{
    if (!m_bGood)
        return false;

    if (iWhence == 1)
    {
        const long long llTarget = static_cast<long long>(m_uiPos) + iOffset;
        // A target inside the buffered bytes only moves the index and keeps the buffer.
        if (m_eMode == READ_ONLY && llTarget >= 0 && llTarget < m_uiBufferReadSize)
        {
            m_uiPos = static_cast<unsigned int>(llTarget);
            return true;
        }
        // The stream stands at the end of the buffered bytes, not at the caller's position, so the
        // offset is corrected. With 100 bytes buffered, m_uiPos 30 and an offset of 80, it becomes
        // 80 + 30 - 100 = 10, counted from the end of the buffer.
        if (m_eMode == READ_ONLY)
            iOffset += static_cast<int>(m_uiPos) - static_cast<int>(m_uiBufferReadSize);
    }

    // Must come after the correction above, since it clears the two values used there. In the
    // write modes it puts pending bytes at the old position before the handle moves.
    if (!Flush())
        return false;

    if (m_pkInput)
    {
        long long llPosition;
        switch (iWhence)
        {
            case 0: llPosition = iOffset; break;
            case 1: llPosition = static_cast<long long>(m_pkInput->Position()) + iOffset; break;
            case 2: llPosition = static_cast<long long>(m_pkInput->Size()) + iOffset; break;
            // An unknown iWhence becomes -1, which the range check below refuses.
            default: llPosition = -1; break;
        }
        m_bGood =
            llPosition >= 0 && llPosition <= 0x7FFFFFFF && m_pkInput->Seek(static_cast<int>(llPosition));
    }
    else
    {
        m_bGood = fseek(m_pFile, iOffset, iWhence) == 0;
    }
    return m_bGood;
}

bool NiFile::OpenPack(const char* pcPackFile, const char* pcBaseFolder, QNVResourcePatcher* pkPatcher)
{
    if (g_pkPack)
        return false;
    g_pkPack = new QNVPackFile(true);
    BaseFolder() = pcBaseFolder ? pcBaseFolder : "";
    g_pkPatcher = pkPatcher;
    if (!pcPackFile || !g_pkPack->Open(pcPackFile))
    {
        // Clears the pack pointer again, so a later OpenPack is not turned away as already open.
        ClosePack();
        return false;
    }
    return true;
}

void NiFile::ClosePack()
{
    delete g_pkPack;
    g_pkPack = nullptr;
}

QNVPackFile* NiFile::GetPack()
{
    return g_pkPack;
}

const QNVString& NiFile::GetBaseFolder()
{
    return BaseFolder();
}

QNVResourcePatcher* NiFile::GetPatcher()
{
    return g_pkPatcher;
}
