// Shared pieces of the scene-file tests: an in-memory engine stream, a builder of raw record
// bytes for hand-made files of older versions, and a small scene made in code.
#pragma once

#include "libs/engine/core/stream/NiBinaryStream.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>
#include <string>
#include <vector>

// NiBinaryStream over a byte vector: writes append, reads consume from the front.
class MemoryBinaryStream : public NiBinaryStream
{
public:
    MemoryBinaryStream() = default;
    explicit MemoryBinaryStream(std::vector<unsigned char> kBytes)
        : m_kBytes(std::move(kBytes))
    {
    }

    bool IsOpen() const override { return true; }
    unsigned int Read(void* pvBuffer, unsigned int uiBytes) override
    {
        unsigned int uiLeft = static_cast<unsigned int>(m_kBytes.size()) - m_uiPos;
        if (uiBytes > uiLeft)
            uiBytes = uiLeft;
        if (uiBytes)
            memcpy(pvBuffer, m_kBytes.data() + m_uiPos, uiBytes);
        m_uiPos += uiBytes;
        return uiBytes;
    }
    unsigned int Write(const void* pvBuffer, unsigned int uiBytes) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(pvBuffer);
        m_kBytes.insert(m_kBytes.end(), p, p + uiBytes);
        return uiBytes;
    }

    std::vector<unsigned char> m_kBytes;
    unsigned int m_uiPos = 0;
};

// Little-endian record bytes for hand-made files.
class RecordBytes
{
public:
    RecordBytes& Text(const std::string& kText)
    {
        m_kBytes.insert(m_kBytes.end(), kText.begin(), kText.end());
        return *this;
    }
    RecordBytes& U8(unsigned int v)
    {
        m_kBytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    RecordBytes& U16(unsigned int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    RecordBytes& U32(unsigned int v) { return U16(v & 0xFFFF).U16(v >> 16); }
    RecordBytes& I32(int v) { return U32(static_cast<unsigned int>(v)); }
    RecordBytes& F32(float f)
    {
        unsigned int u;
        memcpy(&u, &f, 4);
        return U32(u);
    }
    // Length-prefixed string (class names, object names).
    RecordBytes& Str(const std::string& kText) { return I32(static_cast<int>(kText.size())).Text(kText); }
    RecordBytes& Header(unsigned int uiVersion, unsigned int uiObjects)
    {
        return Text("Nimbus File Format, Version x\n").U32(uiVersion).U32(uiObjects);
    }
    // The named-object part: no name, no extra data, no controllers.
    RecordBytes& PlainNET() { return I32(0).I32(-1).I32(-1); }
    // The scene-object part with the given flags and property links; identity transform.
    RecordBytes& AVObject(unsigned int uiVersion, unsigned int uiFlags, const std::vector<int>& kProps = {},
                          float fX = 0.0f)
    {
        PlainNET().U16(uiFlags).F32(fX).F32(0).F32(0);
        F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
        F32(1).F32(0).F32(0).F32(0);
        U32(static_cast<unsigned int>(kProps.size()));
        for (int i : kProps)
            I32(i);
        return uiVersion < 0x04010000 ? U32(0) : U8(0);
    }
    RecordBytes& Links(const std::vector<int>& kIds)
    {
        U32(static_cast<unsigned int>(kIds.size()));
        for (int i : kIds)
            I32(i);
        return *this;
    }

    std::vector<unsigned char> m_kBytes;
};

inline void StartEngine()
{
    NiEngineStartup();
}

// A scene with nodes, all twelve properties, four lights, a texture effect and extra data.
NiNode* BuildTestScene();
// Writes the objects (as the top-level list) at the current version.
std::vector<unsigned char> SaveToBytes(NiObject* pkTop);
// The object as a scene file gives it back: saved and read again (none when reading fails).
inline NiPointer<NiObject> ReadBack(NiObject* pkTop)
{
    NiStream kOut;
    kOut.InsertObject(pkTop);
    MemoryBinaryStream kBytes;
    NiStream kIn;
    if (!kOut.Save(&kBytes))
        return nullptr;
    MemoryBinaryStream kRead(kBytes.m_kBytes);
    if (!kIn.Load(&kRead) || kIn.GetObjectCount() == 0)
        return nullptr;
    return kIn.GetObjectAt(0);
}
