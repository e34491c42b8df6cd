/*
 * Creates textures the renderer draws into and, on saving, puts a shared source texture in their
 * place. Create hands out a texture only once the renderer has made its data. The save methods all
 * go through Placeholder, so every rendered texture is represented by the same object.
 */
#include "libs/engine/core/texture/NiRenderedTexture.h"

#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

NiImplementTypeRecord(NiRenderedTexture, NiTexture);

namespace
{

bool IsPowerOfTwo(unsigned int ui)
{
    return ui != 0 && (ui & (ui - 1)) == 0;
}

// Made on first use without asking any renderer; released when the program exits.
NiSourceTexture* Placeholder()
{
    static NiPointer<NiSourceTexture> s_spPlaceholder;
    if (!s_spPlaceholder)
    {
        const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
        // The setting is shared by all source textures, so the old value is put back afterwards;
        // otherwise later ones would be created unprepared.
        NiSourceTexture::SetPrepareAtCreation(false);
        s_spPlaceholder =
            NiSourceTexture::CreateFromFile("does_not_exist.tga", NiTextureFormatPrefs::ms_kDefault);
        NiSourceTexture::SetPrepareAtCreation(bPrepare);
    }
    return s_spPlaceholder;
}

} // namespace

NiRenderedTexture::NiRenderedTexture(unsigned int uiWidth, unsigned int uiHeight)
    : m_uiWidth(uiWidth)
    , m_uiHeight(uiHeight)
{
}

NiRenderedTexture::~NiRenderedTexture() = default;

NiRenderedTexture* NiRenderedTexture::Create(unsigned int uiWidth, unsigned int uiHeight,
                                             NiRenderer* pkRenderer, const NiTextureFormatPrefs& kPrefs)
{
    if (!pkRenderer || !IsPowerOfTwo(uiWidth) || !IsPowerOfTwo(uiHeight))
        return nullptr;
    NiRenderedTexture* pkTexture = new NiRenderedTexture(uiWidth, uiHeight);
    pkTexture->m_kFormatPrefs = kPrefs;
    // Keeps the texture alive if the renderer takes and drops a reference during the call.
    pkTexture->AddReference();
    if (!pkRenderer->CreateRenderedTextureRendererData(pkTexture))
    {
        pkTexture->ReleaseReference();
        return nullptr;
    }
    // Lowers the count without deleting, so the texture is returned with no reference held for the
    // caller.
    --pkTexture->m_uiRefCount;
    return pkTexture;
}

bool NiRenderedTexture::RegisterForSave(NiStream& kStream)
{
    // Registers the placeholder instead of this texture.
    return Placeholder()->RegisterForSave(kStream);
}

void NiRenderedTexture::WriteToStream(NiStream& kStream)
{
    Placeholder()->WriteToStream(kStream);
}

// Must name the same object that RegisterForSave registers.
const NiObject* NiRenderedTexture::GetSaveSubstitute() const
{
    return Placeholder();
}
