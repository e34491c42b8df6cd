// NiRenderedTexture: a texture the renderer draws into; its sides are powers of two. It cannot
// be saved: a file written with one refers to a placeholder source texture for the file
// "does_not_exist.tga" in its place.
#pragma once

#include "libs/engine/core/render/NiTexture.h"

class NiRenderer;

class NiRenderedTexture : public NiTexture
{
    NiDeclareTypeRecord

        public :
        // None without a renderer, for a side that is 0 or not a power of two, or when the
        // renderer cannot make its device copy.
        static NiRenderedTexture*
        Create(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
               const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);
    ~NiRenderedTexture() override;

    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    const NiObject* GetSaveSubstitute() const override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }

private:
    NiRenderedTexture(unsigned int uiWidth, unsigned int uiHeight);

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};

typedef NiPointer<NiRenderedTexture> NiRenderedTexturePtr;
