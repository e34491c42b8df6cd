// Language tables: loading, choosing every language and looking up the texts.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/tables/QNVLanguages.h"

// Selects each language by the name the loaded table itself reports, so a listed name that cannot
// be selected fails the check. The text lookups use fixed keys and their results are dropped: they
// only have to run through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    QNVMemoryStream stream;
    FuzzFillStream(stream, aData, aSize);
    QNVLanguages languages;
    const bool loaded = languages.LoadFromStream(&stream);
    KV_FUZZ_SEED_REACHED(loaded && languages.LanguageCount() > 0);
    if (!loaded)
        return 0;
    for (int i = 0; i < languages.LanguageCount(); ++i)
    {
        KV_FUZZ_CHECK(languages.SelectLanguage(languages.LanguageName(i)));
        languages.GetText("menu", "start");
        languages.GetTextOrDefault("update", "title", "none");
    }
    QNVLanguages::Unescape(FuzzText(aData, aSize));
    return 0;
}
