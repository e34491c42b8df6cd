// Test helpers of the game data: tables held in memory, and the game's own data sources
// (data/gamedata) packed the way the build packs them.
#pragma once

#include "libs/gamedata/settings/c_settings_manager.h"

#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVTextTable.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A stream over a text, read from its start.
class TextStream : public QNVMemoryStream
{
public:
    explicit TextStream(const std::string& aText)
    {
        if (!aText.empty())
            Write(aText.data(), static_cast<int>(aText.size()));
        Seek(0);
    }
};

// The game's data files; each is "data\<name>" in the pack.
inline const char* const kGameDataFiles[] = {
    "movecards.dat",    "bonuscards.dat",  "playercards.dat",  "cardeffects.dat",   "shirttextures.dat",
    "cardcombos.dat",   "doctorcards.dat", "trainercards.dat", "coachcards.dat",    "buildcards.dat",
    "sponsorcards.dat", "slotcosts.dat",   "xppatches.dat",    "mainlanguages.dat", "cardlanguages.dat",
    "tactics.dat",      "wordfilter.dat"};

// The readable game data's folder.
#define KV_GAMEDATA_DATA_DIR KV_DATA_SOURCE_DIR "/gamedata/data"

inline std::filesystem::path GameDataSource(const std::string& aName)
{
    return std::filesystem::path(KV_GAMEDATA_DATA_DIR) / aName;
}

inline std::string ReadGameDataSource(const std::string& aName)
{
    std::ifstream in(GameDataSource(aName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Packs the sources into a scrambled pack, leaving out the file named aSkip and putting
// aReplacement in the place of aReplaced.
inline bool WriteGameDataPack(const char* aPack, const std::string& aSkip = std::string(),
                              const std::string& aReplaced = std::string(),
                              const std::string& aReplacement = std::string())
{
    QNVPackWriter writer;
    for (const char* name : kGameDataFiles)
    {
        if (aSkip == name)
            continue;
        const std::string data = aReplaced == name ? aReplacement : ReadGameDataSource(name);
        if (data.empty() && aReplaced != name)
            return false;
        if (!writer.AddData(QNVString("data\\") + name, data.data(), static_cast<int>(data.size())))
            return false;
    }
    return writer.Write(aPack, true);
}

// A readable source table, loaded as the game loads its tables.
inline bool LoadSourceTable(const std::string& aName, QNVTextTable& aTable)
{
    TextStream stream(ReadGameDataSource(aName));
    return aTable.LoadFromStream(&stream, true);
}

// A settings manager with the languages, tactics and card database of the game data,
// read from a scrambled pack made of the sources; the texts in English. Each holds a pack
// file of its own: Windows refuses to rewrite a file another one still holds open.
struct GameDataOnPack
{
    GameDataOnPack()
    {
        static int made = 0;
        const std::string name = "Kickvale" + std::to_string(++made) + ".dat";
        REQUIRE(WriteGameDataPack(name.c_str()));
        REQUIRE(pack.Open(name.c_str()));
        settings.set_file_source(&pack, "no-loose-files");
        REQUIRE(settings.load_languages());
        REQUIRE(settings.m_main_texts.SelectLanguage("EN"));
        REQUIRE(settings.m_card_texts.SelectLanguage("EN"));
        REQUIRE(settings.load_tactics());
        REQUIRE(settings.load_database());
    }

    QNVPackFile pack{true};
    c_settings_manager settings;
    SoccerDatabase& db = settings.m_database;
};
