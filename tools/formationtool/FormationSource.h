// FormationSource: a formation written as readable text, and the position tables made from it.
//
// Text form (one item per line, '#' starts a comment):
//   version 50|41                       file version to write
//   follow <x> <y>                      share of the ball's offset from the centre spot that
//                                       the line-up follows across and along the pitch
//   player <n> <weight> <defend x y> <attack x y> <kick-off x y>
//                                       one line per player 0-10 (0 the keeper); weight scales
//                                       the follow share; points in file units (x 0..1280
//                                       across, y 0..1960) for the side that defends the goal at
//                                       y 1960 (goal 1 on the pitch: play direction 1); play
//                                       direction 0 defends goal 0, at file y 0, and is mirrored
// Table 0 (defending) starts from the defend points, table 1 (holding the ball) from the
// attack points; sector 128 holds the kick-off points, 129 the same kept out of the centre
// circle, the corner and outside codes follow a ball at that corner or line.
#pragma once

#include "libs/match_engine/formation/fb_formation_file.h"

#include <string>
#include <vector>

class FormationSource
{
public:
    // False with a message naming the line for text that does not read.
    bool Parse(const std::string& aText, std::string& aError);

    int Version() const { return mVersion; }
    // The points a file of the source's version holds for table 0 or 1.
    std::vector<fb_formation_point> FilePoints(int aTable) const;

private:
    struct Player
    {
        bool present = false;
        float weight = 1.0f;
        fb_formation_point base[2] = {}; // by table
        fb_formation_point kick_off = {};
    };

    fb_formation_point Position(int aTable, int aPlayer, int aVariant, float aBallX, float aBallY) const;
    void FillSector(std::vector<fb_formation_point>& aPoints, int aFirst, int aTable, float aBallX,
                    float aBallY) const;
    void FillSpecialSectors(std::vector<fb_formation_point>& aPoints, int aFirst, int aTable) const;

    int mVersion = FB_FORMATION_VERSION;
    float mFollowX = 0.0f;
    float mFollowY = 0.0f;
    Player mPlayers[FB_PLAYER_COUNT];
};
