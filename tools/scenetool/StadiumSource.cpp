/*
 * Fills a StadiumSource from an ini section and from a plain text of keys and numbers. ReadField
 * is lenient: a value it cannot read in full leaves the field's default, and only the main sizes
 * are checked at the end. Parse is strict and stops at the first bad line. The two write separate
 * sets of fields, so they can run in either order. Both store values as they go, so after a false
 * return the object may already be partly changed.
 */
#include "tools/scenetool/StadiumSource.h"

#include "libs/foundation/tables/QNVIniFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
// The numbers of a "a,b,c" value; as many as it holds, at most the count.
int ReadNumbers(const QNVIniFile& kIni, const char* pcKey, float* pfValues, int iCount)
{
    const std::string kText = kIni.ReadString("Field", pcKey, "").c_str();
    std::stringstream kIn(kText);
    std::string kField;
    int iRead = 0;
    while (iRead < iCount && std::getline(kIn, kField, ','))
    {
        char* pcEnd = nullptr;
        const float fValue = std::strtof(kField.c_str(), &pcEnd);
        // strtof stops at the first character it cannot use, so "70 m" still counts as 70, but a
        // field with no leading number ends the reading: "70,x,5" gives a count of 1.
        if (pcEnd == kField.c_str() || !std::isfinite(fValue))
            break;
        pfValues[iRead++] = fValue;
    }
    return iRead;
}

// All or nothing: the targets are written only when as many numbers were read as there are
// targets, so "70" for a pair changes neither. The buffer limits a call to three targets; numbers
// beyond the targets are ignored.
void ReadInto(const QNVIniFile& kIni, const char* pcKey, std::initializer_list<float*> kTargets)
{
    float afValues[3];
    const int iCount = static_cast<int>(kTargets.size());
    if (ReadNumbers(kIni, pcKey, afValues, iCount) != iCount)
        return;
    int i = 0;
    for (float* pfTarget : kTargets)
        *pfTarget = afValues[i++];
}

// One row of Parse's table. Each row sets exactly one of the four pointers, and Parse picks the
// kind of value by which one is not null.
struct Key
{
    const char* pcName;
    int iValues; // numbers after the key; -1: colours of four numbers, one or more
    float* pfNumber = nullptr;
    NiColorA* pkColour = nullptr;
    std::vector<NiColorA>* pkColours = nullptr;
    int* piNumber = nullptr;
};
} // namespace

bool StadiumSource::ReadField(const std::string& kFieldDbPath, std::string& kError)
{
    QNVIniFile kIni;
    if (!kIni.LoadFromFile(kFieldDbPath.c_str()) || !kIni.SectionExists("Field"))
    {
        kError = "cannot read section Field of " + kFieldDbPath;
        return false;
    }
    ReadInto(kIni, "Size", {&fWidth, &fLength});
    ReadInto(kIni, "ExtraArea", {&fExtraX, &fExtraY});
    ReadInto(kIni, "PenaltyArea", {&fPenaltyWidth, &fPenaltyDepth});
    ReadInto(kIni, "GoalSize", {&fGoalWidth, &fGoalDepth, &fGoalHeight});
    ReadInto(kIni, "GoalThickness", {&fGoalThickness});
    ReadInto(kIni, "PenaltySpot", {&fPenaltySpot});
    // Only these five are checked, because the file's values and the remaining defaults both pass
    // through here. The sizes already stored stay in place on failure.
    if (!(fWidth > 1.0f && fLength > 1.0f && fGoalWidth > 0.0f && fGoalHeight > 0.0f && fGoalThickness > 0.0f))
    {
        kError = "field sizes of " + kFieldDbPath + " make no pitch";
        return false;
    }
    return true;
}

bool StadiumSource::Parse(const std::string& kName, const std::string& kText, std::string& kError)
{
    // Built anew in each call because the rows point into this very object. The initialisers are
    // positional, so the nullptrs skip the pointers of other kinds. A new key needs only a row
    // here, with a count that fits its pointer.
    const Key akKeys[] = {
        {"grass", 3, nullptr, &kGrass},
        {"grass_stripe", 3, nullptr, &kGrassStripe},
        {"stripes", 1, nullptr, nullptr, nullptr, &iStripes},
        {"surround", 3, nullptr, &kSurround},
        {"lines", 3, nullptr, &kLines},
        {"line_width", 1, &fLineWidth},
        {"circle_radius", 1, &fCircleRadius},
        {"corner_radius", 1, &fCornerRadius},
        {"goal_area_beyond_post", 1, &fGoalAreaBeyondPost},
        {"goal_area_depth", 1, &fGoalAreaDepth},
        {"posts", 3, nullptr, &kPosts},
        {"net", 4, nullptr, &kNet},
        {"board_distance", 1, &fBoardDistance},
        {"board_height", 1, &fBoardHeight},
        {"board_colours", -1, nullptr, nullptr, &kBoardColours},
        {"stand_gap", 1, &fStandGap},
        {"stand_front", 1, &fStandFront},
        {"stand_height", 1, &fStandHeight},
        {"stand_depth", 1, &fStandDepth},
        {"stand_wall", 3, nullptr, &kStandWall},
        {"roof", 3, nullptr, &kRoof},
        {"crowd", -1, nullptr, nullptr, &kCrowd},
        {"floodlight_height", 1, &fFloodlightHeight},
        {"floodlight", 3, nullptr, &kFloodlight},
        {"sky_top", 3, nullptr, &kSkyTop},
        {"sky_horizon", 3, nullptr, &kSkyHorizon},
        {"sky_ground", 3, nullptr, &kSkyGround},
    };
    // This local hides the colour member kLines from here on; the table above has already taken
    // the member's address.
    std::stringstream kLines(kText);
    std::string kLine;
    int iLine = 0;
    while (std::getline(kLines, kLine))
    {
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // number in the text.
        ++iLine;
        const std::string kWhere = kName + ":" + std::to_string(iLine) + ": ";
        const size_t uiComment = kLine.find('#');
        if (uiComment != std::string::npos)
            kLine.erase(uiComment);
        std::stringstream kIn(kLine);
        std::string kKey;
        if (!(kIn >> kKey))
            continue;
        std::vector<float> kValues;
        std::string kWord;
        while (kIn >> kWord)
        {
            char* pcEnd = nullptr;
            const float fValue = std::strtof(kWord.c_str(), &pcEnd);
            // The whole word must be a number, so "12m" is refused here, unlike in ReadNumbers.
            if (*pcEnd != '\0' || pcEnd == kWord.c_str() || !std::isfinite(fValue))
            {
                kError = kWhere + "not a number: " + kWord;
                return false;
            }
            kValues.push_back(fValue);
        }
        const Key* pkKey = nullptr;
        for (const Key& kCandidate : akKeys)
        {
            if (kKey == kCandidate.pcName)
                pkKey = &kCandidate;
        }
        if (!pkKey)
        {
            kError = kWhere + "unknown key " + kKey;
            return false;
        }
        const bool bColourList = pkKey->iValues < 0;
        // A list needs at least one full triple: six numbers make two colours, while none or four
        // are refused. Other keys need exactly their count, which makes the indexing below valid.
        if (bColourList ? (kValues.empty() || kValues.size() % 3 != 0)
                        : kValues.size() != static_cast<size_t>(pkKey->iValues))
        {
            kError = kWhere + kKey + (bColourList ? " takes colours of three numbers" : " takes " +
                                      std::to_string(pkKey->iValues) + " number(s)");
            return false;
        }
        if (pkKey->pfNumber)
            *pkKey->pfNumber = kValues[0];
        else if (pkKey->piNumber)
            *pkKey->piNumber = static_cast<int>(kValues[0]);
        else if (pkKey->pkColour)
            *pkKey->pkColour = NiColorA(kValues[0], kValues[1], kValues[2], kValues.size() > 3 ? kValues[3] : 1.0f);
        else
        {
            // Cleared first so that a repeated list key replaces the earlier list instead of
            // adding to it.
            pkKey->pkColours->clear();
            for (size_t i = 0; i < kValues.size(); i += 3)
                pkKey->pkColours->push_back(NiColorA(kValues[i], kValues[i + 1], kValues[i + 2], 1.0f));
        }
    }
    // Checked after the last line, since the keys may come in any order and may be left out.
    if (iStripes < 1 || iStripes > 64 || fLineWidth <= 0.0f || fStandDepth <= 0.0f || fStandHeight <= 0.0f)
    {
        kError = kName + ": stripes 1..64 and positive line width and stand sizes wanted";
        return false;
    }
    // Both lists start out empty, so a text without these keys gets one grey each. After success
    // neither list is empty.
    if (kBoardColours.empty())
        kBoardColours.push_back(NiColorA(0.9f, 0.9f, 0.9f, 1.0f));
    if (kCrowd.empty())
        kCrowd.push_back(NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    return true;
}
