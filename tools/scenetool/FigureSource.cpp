/*
 * Turns lines of words into animations. Parse feeds the texts to one Reader, which splits each
 * line with Words, picks a handler by the first word and adds the result to the open pose or
 * animation. At most one such block is open at a time, and a new block or the end of a text closes
 * an animation and checks its keys. Poses stay known from text to text, while the open block does
 * not. The first error stops the reading, and its reason travels up to get the text's name put in
 * front.
 */
#include "tools/scenetool/FigureSource.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace FigureSource
{
namespace
{
const float kLongestAnimation = 60.0f;
const float kLargestMove = 5.0f; // metres

// Takes the whole word or nothing: "1.5" reads, "1.5m" does not, and fValue is left alone on
// failure. strtod also accepts "nan" and "inf", so the finite check refuses both; the 1e6 limit
// applies before the narrowing to float.
bool ReadNumber(const std::string& kWord, float& fValue)
{
    // strtod on an empty word would stop at its end at once and pass for 0.
    if (kWord.empty())
        return false;
    char* pcEnd = nullptr;
    const double dValue = strtod(kWord.c_str(), &pcEnd);
    if (*pcEnd != '\0' || !std::isfinite(dValue) || std::fabs(dValue) > 1e6)
        return false;
    fValue = static_cast<float>(dValue);
    return true;
}

std::vector<std::string> Words(const std::string& kLine)
{
    std::vector<std::string> kWords;
    // Without a '#' find gives npos and substr keeps the whole line. A line of only comment or
    // blanks yields no words, which ReadLine accepts.
    std::istringstream kIn(kLine.substr(0, kLine.find('#')));
    std::string kWord;
    while (kIn >> kWord)
        kWords.push_back(kWord);
    return kWords;
}

class Reader
{
public:
    explicit Reader(std::vector<Animation>& kAnimations) : m_kAnimations(kAnimations) {}

    bool ReadText(const Text& kText, std::string& kError)
    {
        m_pkPose = nullptr;
        m_pkAnimation = nullptr;
        std::istringstream kIn(kText.text);
        std::string kLine;
        int iLine = 0;
        while (std::getline(kIn, kLine))
        {
            ++iLine;
            std::string kWhy;
            if (!ReadLine(Words(kLine), kWhy))
            {
                kError = kText.name + ":" + std::to_string(iLine) + ": " + kWhy;
                return false;
            }
        }
        // The last animation has no following block to close it. Its error carries no line number,
        // as it concerns the animation as a whole.
        if (!FinishAnimation(kError))
        {
            kError = kText.name + ": " + kError;
            return false;
        }
        return true;
    }

private:
    const Pose* FindPose(const std::string& kName) const
    {
        for (const Pose& kPose : m_kPoses)
            if (kPose.name == kName)
                return &kPose;
        return nullptr;
    }

    bool ReadLine(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (kWords.empty())
            return true;
        const std::string& kHead = kWords[0];
        if (kHead == "pose")
            return StartPose(kWords, kWhy);
        if (kHead == "animation")
            return StartAnimation(kWords, kWhy);
        if (kHead == "key")
            return AddKey(kWords, kWhy);
        if (kHead == "move")
            return SetMove(kWords, kWhy);
        return SetJoint(kWords, kWhy);
    }

    bool StartPose(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (!FinishAnimation(kWhy))
            return false;
        if (kWords.size() != 2 && !(kWords.size() == 4 && kWords[2] == "from"))
            return (kWhy = "expected: pose <name> [from <pose>]"), false;
        if (FindPose(kWords[1]))
            return (kWhy = "pose " + kWords[1] + " is defined twice"), false;
        Pose kPose;
        if (kWords.size() == 4)
        {
            const Pose* pkBase = FindPose(kWords[3]);
            if (!pkBase)
                return (kWhy = "unknown pose " + kWords[3]), false;
            // A full copy, made before push_back, which may move the list and leave pkBase
            // dangling. Lines that follow change only the copy, not the base pose.
            kPose = *pkBase;
        }
        kPose.name = kWords[1];
        m_kPoses.push_back(kPose);
        m_pkPose = &m_kPoses.back();
        return true;
    }

    bool SetJoint(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (!m_pkPose)
            return (kWhy = "unknown line " + kWords[0]), false;
        const int iJoint = FootballerSkeleton::JointOfKey(kWords[0].c_str());
        if (iJoint == FootballerSkeleton::JOINT_COUNT)
            return (kWhy = "unknown joint " + kWords[0]), false;
        float afAngles[3] = {0.0f, 0.0f, 0.0f};
        if (kWords.size() < 2 || kWords.size() > 4)
            return (kWhy = "expected: <joint> <x> [<y> [<z>]]"), false;
        for (size_t i = 1; i < kWords.size(); ++i)
            if (!ReadNumber(kWords[i], afAngles[i - 1]) || std::fabs(afAngles[i - 1]) > 360.0f)
                return (kWhy = "not an angle: " + kWords[i]), false;
        // Replaces all three angles, inherited ones too: over (10, 20, 0) from a base pose, "neck
        // 30" gives (30, 0, 0).
        m_pkPose->angles[iJoint] = NiPoint3(afAngles[0], afAngles[1], afAngles[2]);
        return true;
    }

    bool SetMove(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (!m_pkPose)
            return (kWhy = "move outside a pose"), false;
        float afMove[3];
        if (kWords.size() != 4)
            return (kWhy = "expected: move <x> <y> <z>"), false;
        for (size_t i = 1; i < 4; ++i)
            if (!ReadNumber(kWords[i], afMove[i - 1]) || std::fabs(afMove[i - 1]) > kLargestMove)
                return (kWhy = "not a move in metres: " + kWords[i]), false;
        m_pkPose->move = NiPoint3(afMove[0], afMove[1], afMove[2]);
        return true;
    }

    bool StartAnimation(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (!FinishAnimation(kWhy))
            return false;
        m_pkPose = nullptr;
        Animation kAnimation;
        if (kWords.size() < 4 || kWords.size() > 5 || (kWords.size() == 5 && kWords[4] != "loop"))
            return (kWhy = "expected: animation <name> <file> <length> [loop]"), false;
        if (!ReadNumber(kWords[3], kAnimation.length) || kAnimation.length <= 0.0f ||
            kAnimation.length > kLongestAnimation)
            return (kWhy = "not a length in seconds: " + kWords[3]), false;
        // WriteFootballerFiles joins this name to the output folder, so separators, a colon and a
        // leading dot are refused, as in "../run". Words never yields an empty word, so [0]
        // exists.
        if (kWords[2].find_first_of("/\\:") != std::string::npos || kWords[2][0] == '.')
            return (kWhy = "not a plain file name: " + kWords[2]), false;
        // Covers the animations of earlier texts as well, as the list is shared; two with one file
        // name would overwrite each other's output.
        for (const Animation& kOther : m_kAnimations)
            if (kOther.name == kWords[1] || kOther.file == kWords[2])
                return (kWhy = "animation " + kWords[1] + " or its file is named twice"), false;
        kAnimation.name = kWords[1];
        kAnimation.file = kWords[2];
        kAnimation.loop = kWords.size() == 5;
        m_kAnimations.push_back(kAnimation);
        m_pkAnimation = &m_kAnimations.back();
        return true;
    }

    bool AddKey(const std::vector<std::string>& kWords, std::string& kWhy)
    {
        if (!m_pkAnimation)
            return (kWhy = "key outside an animation"), false;
        Key kKey;
        if (kWords.size() != 3)
            return (kWhy = "expected: key <fraction> <pose>"), false;
        if (!ReadNumber(kWords[1], kKey.fraction) || kKey.fraction < 0.0f || kKey.fraction > 1.0f)
            return (kWhy = "not a fraction: " + kWords[1]), false;
        if (!m_pkAnimation->keys.empty() && kKey.fraction <= m_pkAnimation->keys.back().fraction)
            return (kWhy = "key fractions must rise"), false;
        const Pose* pkPose = FindPose(kWords[2]);
        if (!pkPose)
            return (kWhy = "unknown pose " + kWords[2]), false;
        // A copy, so the key stays good when m_kPoses grows and moves.
        kKey.pose = *pkPose;
        m_pkAnimation->keys.push_back(kKey);
        return true;
    }

    // An animation ends at the next block or the end of its text.
    bool FinishAnimation(std::string& kWhy)
    {
        Animation* pkAnimation = m_pkAnimation;
        // Cleared before the check, so a second call finds nothing open and returns true.
        m_pkAnimation = nullptr;
        if (!pkAnimation)
            return true;
        const std::vector<Key>& kKeys = pkAnimation->keys;
        // Compared exactly, as 0 and 1 convert to float without rounding; 0.999 as the last
        // fraction fails.
        if (kKeys.size() < 2 || kKeys.front().fraction != 0.0f || kKeys.back().fraction != 1.0f)
            return (kWhy = "animation " + pkAnimation->name + " needs keys at 0 and at 1"), false;
        return true;
    }

    std::vector<Animation>& m_kAnimations;
    // Pointers into the lists stay valid: a list grows only when its block pointer is reset.
    std::vector<Pose> m_kPoses;
    Pose* m_pkPose = nullptr;
    Animation* m_pkAnimation = nullptr;
};
} // namespace

Pose::Pose() : move(0.0f, 0.0f, 0.0f)
{
    for (NiPoint3& kAngles : angles)
        kAngles = NiPoint3(0.0f, 0.0f, 0.0f);
}

bool Parse(const std::vector<Text>& kTexts, std::vector<Animation>& kAnimations, std::string& kError)
{
    // The reader fills the caller's list directly, so after a failure it may hold animations read
    // before the error.
    kAnimations.clear();
    Reader kReader(kAnimations);
    for (const Text& kText : kTexts)
        if (!kReader.ReadText(kText, kError))
            return false;
    return true;
}
} // namespace FigureSource
