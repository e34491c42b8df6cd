// Ascii set files (the font's glyph records, sizes and pixels): a loaded font holds a
// texture within the size bound, and measures every glyph without fault.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/engines/text/c_xni_font.h"
#include "libs/engine/core/startup/NiEngineStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const bool sStarted = (NiEngineStartup(), true);
    (void)sStarted;
    QNVMemoryStream kStream;
    FuzzFillStream(kStream, aData, aSize);
    c_xni_font kFont;
    const bool bLoaded = kFont.load_from_stream(kStream, "fuzz.img") == 0;
    KV_FUZZ_SEED_REACHED(bLoaded);
    if (bLoaded)
    {
        KV_FUZZ_CHECK(kFont.get_texture_width() > 0 &&
                      kFont.get_texture_width() <= c_xni_font::MAX_TEXTURE_SIDE);
        KV_FUZZ_CHECK(kFont.get_texture_height() > 0 &&
                      kFont.get_texture_height() <= c_xni_font::MAX_TEXTURE_SIDE);
        KV_FUZZ_CHECK(kFont.get_texture() != nullptr);
        for (int c = 0; c < 256; ++c)
            (void)(kFont.get_char_width(static_cast<unsigned char>(c)) +
                   kFont.get_char_advance(static_cast<unsigned char>(c)));
    }
    return 0;
}
