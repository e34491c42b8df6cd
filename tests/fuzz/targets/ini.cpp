// Settings files: loading, reading every section and entry, and a written value that
// reads back as written.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/tables/QNVIniFile.h"

// Puts the input into a scratch file, since the settings are loaded by path, then walks the loaded
// lines by index and feeds each line's own key or section name back into the readers. Input that
// does not load ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const FuzzScratchFile file("ini");
    if (!file.Write(aData, aSize))
        return 0;
    QNVIniFile ini;
    const bool loaded = ini.LoadFromFile(file.Path().c_str());
    KV_FUZZ_SEED_REACHED(loaded && ini.Lines().Count() > 0);
    if (!loaded)
        return 0;
    QNVStringList values;
    const int lineCount = ini.Lines().Count();
    for (int i = 0; i < lineCount; ++i)
    {
        const QNVString line = ini.Lines().Key(i);
        QNVString key;
        QNVString value;
        if (QNVIniFile::SplitLine(line, key, value))
        {
            ini.ReadString("", key, "");
            ini.ReadInt("", key, 0);
            ini.ReadFloat("", key, 0.0f);
        }
        if (QNVIniFile::IsAnySectionHeader(line))
        {
            // Drops the bracket at each end of the trimmed header: "[menu]" is 6 long, so 4
            // characters are taken from index 1.
            const QNVString section = line.Trim().SubString(1, line.Trim().Length() - 2);
            int first = 0;
            int end = 0;
            if (ini.SectionRange(section, first, end))
                KV_FUZZ_CHECK(first <= end && end <= lineCount);
            ini.ReadSectionValues(section, &values);
        }
    }
    // A refused write is accepted; only one reported as done must read back.
    if (ini.WriteString("fuzz", "key", "value"))
        KV_FUZZ_CHECK(ini.ReadString("fuzz", "key", "") == "value");
    ini.DeleteSection("fuzz");
    return 0;
}
