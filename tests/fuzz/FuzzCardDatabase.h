// Our card database for the fuzz targets that read club texts over it: every table of the
// game data's sources (KV_GAMEDATA_DIR, set by the target's build rule) read into aDatabase
// once; stops the run when one does not read.
#pragma once

#include "tests/fuzz/FuzzSupport.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/card_tables.h"

#include <fstream>
#include <iterator>
#include <string>

inline void FuzzLoadCardDatabase(SoccerDatabase& aDatabase)
{
    int count = 0;
    const card_table* tables = card_tables(count);
    for (int i = 0; i < count; ++i)
    {
        std::ifstream in(std::string(KV_GAMEDATA_DIR) + "/" + tables[i].file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QNVMemoryStream stream;
        FuzzFillStream(stream, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        KV_FUZZ_CHECK(!bytes.empty() && (aDatabase.*tables[i].loader)(&stream));
    }
    aDatabase.BuildLookup();
}
