/*
 * Checks that the pool keeps one texture per file name, tries failed loads again and gives up its
 * own share on release without taking the texture from other users. The pool is never handed the
 * renderer: constructing one is enough for loads to reach it, so each case creates it before
 * asking for a texture. The renderer counts the loads and notes the format asked for.
 */
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tools/imageforge/ImageForge.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// A renderer whose device copy reads the image file: a missing file makes no texture.
class LoadingRenderer : public RecordingRenderer
{
public:
    // Counts attempts by the name as requested, failed ones included, because the count goes up
    // before the file is opened.
    std::map<std::string, int> loads;
    NiTextureFormatPrefs last_prefs;
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override
    {
        ++loads[texture->GetFileName()];
        last_prefs = texture->GetFormatPrefs();
        std::FILE* file = std::fopen(texture->GetFileName(), "rb");
        if (file)
            std::fclose(file);
        return file != nullptr;
    }
};

// Walks the engine's list of existing textures and compares addresses only, so it can be asked
// about a texture that has already been freed.
bool IsLive(const NiTexture* texture)
{
    for (const NiTexture* live = NiTexture::GetListHead(); live; live = live->GetListNext())
        if (live == texture)
            return true;
    return false;
}

// Written relative to the current folder, where the renderer opens the same name.
void WritePicture(const char* name)
{
    ImageForge::Picture picture;
    picture.width = 4;
    picture.height = 2;
    picture.rgba.assign(4 * 2 * 4, 0x80);
    REQUIRE(ImageForge::WriteFile(name, ImageForge::TgaTrueColour(picture, 32, true, false)));
}
} // namespace

TEST_CASE("texture pool: one texture per name in any case, missing files retried, null names refused")
{
    RecordingScreen screen(800, 600, 16);
    NiPointer<LoadingRenderer> renderer = new LoadingRenderer;
    WritePicture("pointer.tga");
    c_xni_texture_pool pool;
    pool.set_screen(&screen);
    REQUIRE(pool.init() == 0);

    c_xni_texture* first = pool.get_texture("pointer.tga");
    REQUIRE(first);
    CHECK(first->is_initialized());
    CHECK(pool.get_texture("pointer.tga") == first);
    // The upper-case name finds the existing entry.
    CHECK(pool.get_texture("POINTER.TGA") == first);
    CHECK(renderer->loads["pointer.tga"] == 1);
    CHECK(std::string(first->get_file_name().c_str()) == "pointer.tga");
    // Layout for a 16-bit screen, mipmap mode 3, alpha format 2.
    CHECK(renderer->last_prefs.m_ePixelLayout == 1);
    CHECK(renderer->last_prefs.m_eMipMapped == 3);
    CHECK(renderer->last_prefs.m_eAlphaFormat == 2);
    // A pool given no screen loads for the stand-in's 32 bits.
    c_xni_texture_pool plain;
    plain.init();
    REQUIRE(plain.get_texture("pointer.tga"));
    CHECK(renderer->last_prefs.m_ePixelLayout == 2);

    // A failure is not remembered: two requests make two attempts, which lets the file be found
    // once it exists.
    CHECK(pool.get_texture("missing.tga") == nullptr);
    CHECK(pool.get_texture("missing.tga") == nullptr);
    CHECK(renderer->loads["missing.tga"] == 2);
    WritePicture("missing.tga");
    CHECK(pool.get_texture("missing.tga") != nullptr); // appears later: loaded then

    CHECK(pool.get_texture(nullptr) == nullptr);
    pool.release();
    // A second release finds the pool already empty and must do nothing.
    pool.release();
}

TEST_CASE("a pooled texture lives on with its last user after the pool gives it back")
{
    RecordingScreen screen;
    NiPointer<LoadingRenderer> renderer = new LoadingRenderer;
    WritePicture("wnd.tga");
    c_xni_texture_pool pool;
    pool.init();
    c_xni_texture* texture = pool.get_texture("wnd.tga");
    REQUIRE(texture);
    // Kept as a plain pointer on purpose, since an NiPointer would add a reference and upset the
    // counts below.
    NiSourceTexture* engine_texture = texture->get_texture();

    xni_texture_slots slots;
    c_xni_decal decal;
    REQUIRE(decal.init(0, 0, 32, 32, slots) == 0);
    CHECK(decal.set_texture(texture, 272, slots) == 0);
    // One reference belongs to the pool's wrapper, the other to the decal.
    CHECK(engine_texture->GetRefCount() == 2);

    pool.release();
    CHECK(engine_texture->GetRefCount() == 1); // the decal's
    CHECK(IsLive(engine_texture));
    decal.release(0);
    CHECK_FALSE(IsLive(engine_texture)); // freed with its last user
}
