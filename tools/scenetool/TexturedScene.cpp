/*
 * Builds a small node tree that exercises texturing properties: a texture shared by two nodes, a
 * palettised decal made in memory, a base map with a bump map, and a camera. The nodes carry
 * properties and children but no geometry. Textures are created with preparation at creation
 * switched off, and the earlier setting is put back before the root is returned.
 */
#include "tools/scenetool/TexturedScene.h"

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <initializer_list>

namespace
{

// Makes plain maps only; the bump map further down is another type and is filled by hand. The
// map's smart pointer keeps the texture alive.
NiTexturingProperty::Map* NewMap(NiTexture* pkTexture, unsigned int uiTexCoord = 0)
{
    NiTexturingProperty::Map* pkMap = new NiTexturingProperty::Map;
    pkMap->m_spTexture = pkTexture;
    pkMap->m_eFilter = NiTexturingProperty::FILTER_TRILERP;
    pkMap->m_uiTexCoord = uiTexCoord;
    return pkMap;
}

// 16 x 16 palettised pixels in two colours, with all their mipmap levels.
NiPixelData* BuildBadgePixels()
{
    NiPixelData* pkPixels = new NiPixelData(16, 16, NiPixelFormat::PAL8, 0);
    NiPalette::PaletteEntry akEntries[NiPalette::ENTRIES];
    akEntries[1].m_ucRed = 200;
    akEntries[1].m_ucGreen = 30;
    akEntries[1].m_ucBlue = 40;
    akEntries[1].m_ucAlpha = 255;
    pkPixels->SetPalette(new NiPalette(false, akEntries));
    unsigned char* pucPixels = pkPixels->GetPixels();
    // Runs over the total size, so the smaller levels are filled too, by the same running count
    // and not by scaling down. Indices change every three bytes: 0-2 give 0, 3-5 give 1. Since 16
    // is no multiple of 6, the stripes shift from row to row: byte 16 gives 16 / 3 = 5, so index
    // 1.
    for (unsigned int i = 0; i < pkPixels->GetTotalSizeInBytes(); ++i)
        pucPixels[i] = static_cast<unsigned char>((i / 3) % 2);
    return pkPixels;
}

} // namespace

NiNode* BuildTexturedScene()
{
    // Made for writing: no renderer is asked for device copies.
    const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
    // The setting is static and shared with other users of the class, so it must be off before the
    // first texture is created and any new return path must restore it.
    NiSourceTexture::SetPrepareAtCreation(false);

    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("kit_room");

    NiNode* pkShirts = new NiNode;
    pkShirts->SetName("shirts");
    pkShirts->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    pkRoot->AttachChild(pkShirts);
    // Created once outside the loop, so both shirts' maps refer to the same texture object.
    NiPointer<NiSourceTexture> spShirt = NiSourceTexture::CreateFromFile("textures\\shirt.tga");
    for (const char* pcName : {"home", "away"})
    {
        NiNode* pkShirt = new NiNode;
        pkShirt->SetName(pcName);
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, NewMap(spShirt));
        pkShirt->AddProperty(pkTexturing);
        pkShirts->AttachChild(pkShirt);
    }

    NiNode* pkBadge = new NiNode;
    pkBadge->SetName("badge");
    NiTexturingProperty* pkBadgeTexturing = new NiTexturingProperty;
    pkBadgeTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    // The badge has a decal but no base map, and its map reads texture coordinate set 1 instead of
    // the default 0.
    pkBadgeTexturing->SetMap(NiTexturingProperty::DECAL_BASE,
                             NewMap(NiSourceTexture::CreateFromPixelData(BuildBadgePixels()), 1));
    pkBadge->AddProperty(pkBadgeTexturing);
    pkShirts->AttachChild(pkBadge);

    NiNode* pkFloor = new NiNode;
    pkFloor->SetName("floor");
    NiTexturingProperty* pkFloorTexturing = new NiTexturingProperty;
    pkFloorTexturing->SetMap(NiTexturingProperty::BASE_INDEX,
                             NewMap(NiSourceTexture::CreateFromFile("textures\\floor.tga")));
    NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
    NiTextureFormatPrefs kBumpPrefs;
    // Set before the call below, because the preferences are handed over when the texture is
    // created.
    kBumpPrefs.m_ePixelLayout = NiTextureFormatPrefs::BUMPMAP;
    pkBump->m_spTexture = NiSourceTexture::CreateFromFile("textures\\floor_bump.tga", kBumpPrefs);
    pkBump->m_fLumaScale = 0.5f;
    pkFloorTexturing->SetMap(NiTexturingProperty::BUMP_INDEX, pkBump);
    pkFloor->AddProperty(pkFloorTexturing);
    pkRoot->AttachChild(pkFloor);

    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetName("kit_camera");
    NiFrustum kFrustum;
    // Only the far distance is changed; the rest of the frustum keeps its constructor's values.
    kFrustum.m_fFar = 100.0f;
    pkCamera->SetViewFrustum(kFrustum);
    // The camera hangs under the root, but its scene is the "shirts" branch, which leaves out the
    // floor.
    pkCamera->SetScene(pkShirts);
    pkRoot->AttachChild(pkCamera);

    NiSourceTexture::SetPrepareAtCreation(bPrepare);
    return pkRoot;
}
