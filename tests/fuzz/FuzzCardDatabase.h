// Our card database for the fuzz targets that read club texts over it: every table of the
// game data's sources (KV_GAMEDATA_DIR, set by the target's build rule) read into aDatabase
// once; stops the run when one does not read.
#pragma once

#include "tests/fuzz/FuzzSupport.h"

#include "libs/gamedata/cards/SoccerDatabase.h"

#include <fstream>
#include <iterator>
#include <string>

inline void FuzzLoadCardDatabase(SoccerDatabase& aDatabase)
{
    typedef bool (SoccerDatabase::*TableLoader)(QNVStream*);
    const struct
    {
        const char* file;
        TableLoader loader;
    } tables[] = {{"movecards.dat", &SoccerDatabase::LoadMoveCards},
                  {"bonuscards.dat", &SoccerDatabase::LoadBonusCards},
                  {"playercards.dat", &SoccerDatabase::LoadPlayerCards},
                  {"cardeffects.dat", &SoccerDatabase::LoadCardEffects},
                  {"shirttextures.dat", &SoccerDatabase::LoadShirtTextures},
                  {"cardcombos.dat", &SoccerDatabase::LoadCardCombos},
                  {"doctorcards.dat", &SoccerDatabase::LoadDoctorCards},
                  {"trainercards.dat", &SoccerDatabase::LoadTrainerCards},
                  {"coachcards.dat", &SoccerDatabase::LoadCoachCards},
                  {"buildcards.dat", &SoccerDatabase::LoadBuildCards},
                  {"sponsorcards.dat", &SoccerDatabase::LoadSponsorCards},
                  {"slotcosts.dat", &SoccerDatabase::LoadSlotCosts},
                  {"xppatches.dat", &SoccerDatabase::LoadXPPatches}};
    for (const auto& table : tables)
    {
        std::ifstream in(std::string(KV_GAMEDATA_DIR) + "/" + table.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QNVMemoryStream stream;
        FuzzFillStream(stream, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        KV_FUZZ_CHECK(!bytes.empty() && (aDatabase.*table.loader)(&stream));
    }
    aDatabase.BuildLookup();
}
