// The shirt a footballer wears: the keepers' kits and the club's shirt of the card database in
// the card's skin column, unless the dated schedule has a team texture for the match, which
// a player's own dated entry turns back to the club's shirt.
#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "libs/client/match_app/state/game_team_shirts.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

namespace
{
struct shirts_fixture
{
    SoccerDatabase database;
    PlayerCardDef card;
    c_squad_player record;
    game_dyn_textures schedule;

    shirts_fixture()
    {
        std::remove(game_dyn_settings_file());
        const std::string rows = "Shirt\tHuidskleur0\tHuidskleur1\tNaam\n0\th0.tga\th1.tga\tHome\n1\ta0.tga\ta1.tga\tAway\n";
        QNVMemoryStream stream;
        stream.Write(rows.data(), static_cast<int>(rows.size()));
        stream.Seek(0);
        REQUIRE(database.LoadShirtTextures(&stream));
        card.Huidskleur = 1;
        card.Number = 1007;
        record.card = &card;
        schedule.today = "1-5-2007";
    }
    ~shirts_fixture()
    {
        record.card = nullptr;
        std::remove(game_dyn_settings_file());
    }
    std::string name(int place, const c_squad_player* player, int shirt, int side)
    {
        return game_shirt_texture_name(schedule, database, place, player, shirt, side, "Lions");
    }
};
} // namespace

TEST_CASE("team shirts: keepers' kits and the club's shirt, or the schedule's dated team texture")
{
    shirts_fixture f;
    struct row
    {
        int place;
        bool with_card;
        int shirt;
        int side;
        const char* undated;
        const char* team_dated;
        const char* player_dated;
    };
    // Place 0 is the keeper; without a card the skin column is 0 (and no player entry is
    // asked); a shirt id outside the table gives no name (the footballer keeps his picture).
    const row rows[] = {
        {0, true, 0, 0, "Goalkeeper3.TGA", "t_home.tga", "Goalkeeper3.TGA"},
        {0, true, 1, 1, "Goalkeeper2.TGA", "t_away.tga", "Goalkeeper2.TGA"},
        {5, true, 1, 1, "a1.tga", "t_away.tga", "a1.tga"},
        {5, true, 0, 0, "h1.tga", "t_home.tga", "h1.tga"},
        {11, false, 0, 0, "h0.tga", "x.tga", "x.tga"},
        {7, true, 9, 0, "", "t_home.tga", ""},
    };
    for (int schedule = 0; schedule < 3; ++schedule)
    {
        if (schedule == 0)
            game_dyn_settings_run("Dyn_ini_Clear:");
        else if (schedule == 1)
            game_dyn_settings_run("Dyn_ini_Set_Value:Team Textures & Lions1 & t_home.tga, t_away.tga"
                                  "|Dyn_ini_Set_Value:Team Textures & Lions0 & x.tga, y.tga");
        else
            game_dyn_settings_run("Player_Texture_Set:1007 & p0.tga,p1.tga");
        for (const row& r : rows)
        {
            CAPTURE(schedule);
            CAPTURE(r.place);
            CAPTURE(r.shirt);
            CAPTURE(r.side);
            const char* wanted = schedule == 0 ? r.undated : schedule == 1 ? r.team_dated : r.player_dated;
            CHECK(f.name(r.place, r.with_card ? &f.record : nullptr, r.shirt, r.side) == wanted);
        }
    }
}
