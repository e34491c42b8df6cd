// The stadium's readable sources: our description (data/stadium/stadium.txt) and the field
// sizes of the match engine's settings ("FieldDb.ini", section "Field").
#pragma once

#include "libs/engine/core/math/NiColor.h"

#include <string>
#include <vector>

struct StadiumSource
{
    // From "FieldDb.ini" [Field], with the match engine's defaults where a key is missing.
    float fWidth = 70.0f;   // x, across
    float fLength = 100.0f; // y, along
    float fExtraX = 5.0f;   // grass between the lines and the outer boundary
    float fExtraY = 10.0f;
    float fPenaltyWidth = 40.32f;
    float fPenaltyDepth = 16.5f;
    float fGoalWidth = 7.32f;
    float fGoalDepth = 2.0f;
    float fGoalHeight = 2.44f;
    float fGoalThickness = 0.12f;
    float fPenaltySpot = 11.0f;

    // From the description.
    NiColorA kGrass{0.16f, 0.5f, 0.18f, 1.0f};
    NiColorA kGrassStripe{0.2f, 0.58f, 0.22f, 1.0f};
    int iStripes = 12;
    NiColorA kSurround{0.12f, 0.36f, 0.14f, 1.0f};
    NiColorA kLines{1.0f, 1.0f, 1.0f, 1.0f};
    float fLineWidth = 0.12f;
    float fCircleRadius = 9.15f;
    float fCornerRadius = 1.0f;
    float fGoalAreaBeyondPost = 5.5f; // the goal area reaches this far beside each post
    float fGoalAreaDepth = 5.5f;
    NiColorA kPosts{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA kNet{0.95f, 0.95f, 0.95f, 0.45f};
    float fBoardDistance = 3.0f; // behind the outer boundary's lines
    float fBoardHeight = 1.0f;
    std::vector<NiColorA> kBoardColours;
    float fStandGap = 3.0f; // between the boards and the stands' front
    float fStandFront = 2.0f;
    float fStandHeight = 14.0f;
    float fStandDepth = 20.0f;
    NiColorA kStandWall{0.55f, 0.55f, 0.58f, 1.0f};
    NiColorA kRoof{0.3f, 0.3f, 0.34f, 1.0f};
    std::vector<NiColorA> kCrowd;
    float fFloodlightHeight = 36.0f;
    NiColorA kFloodlight{1.0f, 1.0f, 0.85f, 1.0f};
    NiColorA kSkyTop{0.22f, 0.42f, 0.82f, 1.0f};
    NiColorA kSkyHorizon{0.68f, 0.8f, 0.95f, 1.0f};
    NiColorA kSkyGround{0.2f, 0.22f, 0.2f, 1.0f};

    // Reads the field sizes; false with the reason when the file cannot be read.
    bool ReadField(const std::string& kFieldDbPath, std::string& kError);
    // Parses the description's text ("key value ..." lines, '#' starts a comment); false with
    // the file's name, line and reason at the first fault.
    bool Parse(const std::string& kName, const std::string& kText, std::string& kError);
};
