// NiBltSource: an image meant to be copied straight to the back buffer, from a file or from
// pixel data. Every blit source alive sits in one global list.
#pragma once

#include "libs/engine/core/object/NiObject.h"
#include "libs/foundation/system/NiIntrusiveList.h"
#include "libs/engine/core/texture/NiPixelData.h"

class NiBltSource : public NiObject
{
    NiDeclareTypeRecord

        public :
        // A renderer's device copy of the image; the blit source owns it.
        class RendererData
    {
    public:
        virtual ~RendererData() = default;
        virtual unsigned int GetWidth() const = 0;
        virtual unsigned int GetHeight() const = 0;
    };

    NiBltSource();
    ~NiBltSource() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // The device copy's size, else level 0 of the pixel data, else 0.
    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;

    const char* GetFileName() const { return m_pcFileName; }
    const char* GetResolvedFileName() const { return m_pcResolvedName; }
    void SetFileName(const char* pcFileName);
    NiPixelData* GetPixelData() const { return m_spPixelData; }
    void SetPixelData(NiPixelData* pkPixels) { m_spPixelData = pkPixels; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData);

    // The global blit-source list, oldest first.
    static NiBltSource* GetListHead();
    NiBltSource* GetListNext() const
    {
        return NiIntrusiveOwnerNode<NiBltSource>::OwnerOf(m_kListLink.m_pkNext);
    }

private:
    char* m_pcFileName;
    char* m_pcResolvedName;
    NiPointer<NiPixelData> m_spPixelData;
    RendererData* m_pkRendererData;
    NiIntrusiveOwnerNode<NiBltSource> m_kListLink;
};

typedef NiPointer<NiBltSource> NiBltSourcePtr;
