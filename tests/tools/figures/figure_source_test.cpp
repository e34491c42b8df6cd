// The figure sources: the reader's refusals, and our data/figures sources naming every
// animation of the footballer's table with its file and loop, at the lengths the headless
// match plans with.
#include "tools/scenetool/FigureSource.h"

#include "libs/client/engines/anim/game_animation_table.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/sim/fb_sim_animations.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>

namespace
{
// Reads the whole file unchanged, in binary so line ends stay as they are on disk. A file that
// does not open comes back as empty text instead of failing here, so noticing it is left to the
// parse and the callers' checks.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(KV_DATA_SOURCE_DIR) + "/figures/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Parses both source files in one call, each with the name its errors are reported under. The
// poses go first because the keys in the animations refer to them by name, and a name with no pose
// behind it is refused.
std::vector<FigureSource::Animation> OurAnimations()
{
    std::vector<FigureSource::Animation> animations;
    std::string error;
    REQUIRE_MESSAGE(FigureSource::Parse({{"poses.txt", ReadSource("poses.txt")},
                                         {"animations.txt", ReadSource("animations.txt")}},
                                        animations, error),
                    error);
    return animations;
}
} // namespace

TEST_CASE("figure sources: poses build on each other and keys take the poses at fractions of the length")
{
    // One small source that uses inheritance, a comment after a line, and keys. A key's number is
    // a share of the animation's length: with the 2 seconds here, "key 1" stands at 2 s, and "key
    // 0.5" would stand at 1 s.
    const std::string text = "pose stand\n"
                             "  l_thigh 10\n"
                             "pose step from stand  # copies stand\n"
                             "  r_calf -20 5 1\n"
                             "  move 0 0.5 -0.1\n"
                             "animation walk walk.kf 2 loop\n"
                             "  key 0 stand\n"
                             "  key 1 step\n";
    std::vector<FigureSource::Animation> animations;
    std::string error;
    REQUIRE_MESSAGE(FigureSource::Parse({{"t", text}}, animations, error), error);
    REQUIRE(animations.size() == 1);
    const FigureSource::Animation& walk = animations[0];
    CHECK(walk.file == "walk.kf");
    CHECK(walk.length == 2.0f);
    CHECK(walk.loop);
    REQUIRE(walk.keys.size() == 2);
    // A key carries the complete pose, not just the lines written under its name: the thigh's 10
    // below was written only for stand and has to arrive here through "from stand".
    const FigureSource::Pose& step = walk.keys[1].pose;
    CHECK(step.angles[FootballerSkeleton::L_THIGH].x == 10.0f);
    CHECK(step.angles[FootballerSkeleton::R_CALF].x == -20.0f);
    CHECK(step.angles[FootballerSkeleton::R_CALF].z == 1.0f);
    CHECK(step.move.y == 0.5f);
    // The move belongs to step alone. It must not leak back into stand, the pose step was copied
    // from.
    CHECK(walk.keys[0].pose.move.y == 0.0f);
}

TEST_CASE("figure sources: text that does not read is refused with its line")
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    // Each text has one flaw for the parser to name. The prefix "t:2" is the source name passed
    // below plus the line counted from 1. Some flaws lie in range or order rather than in
    // spelling: 400 is a number but no accepted angle, and a second key at 0 does not rise. In the
    // "named twice" row the animations are called x and y, so what repeats is the file x.kf.
    const Case cases[] = {
        {"pose a\n  elbow 10\n", "t:2: unknown joint elbow"},
        {"pose a\n  l_thigh ten\n", "t:2: not an angle: ten"},
        {"pose a\n  l_thigh 1 2 3 4\n", "t:2: expected"},
        {"pose a\n  l_thigh 400\n", "not an angle: 400"},
        {"pose a\n  move 0 0 9\n", "not a move in metres: 9"},
        {"pose a\npose a\n", "t:2: pose a is defined twice"},
        {"pose a from b\n", "unknown pose b"},
        {"l_thigh 10\n", "t:1: unknown line l_thigh"},
        {"pose a\nanimation x x.kf 0\n", "not a length in seconds: 0"},
        {"pose a\nanimation x x.kf 1 forever\n", "expected: animation"},
        {"pose a\nanimation x ../x.kf 1\n", "not a plain file name"},
        {"pose a\nanimation x data\\x.kf 1\n", "not a plain file name"},
        {"pose a\nanimation x x.kf 1\n  key 0 a\n  key 0.5 b\n", "unknown pose b"},
        {"pose a\nanimation x x.kf 1\n  key 0 a\n  key 0 a\n", "key fractions must rise"},
        {"pose a\nanimation x x.kf 1\n  key 0 a\n  key 1.5 a\n", "not a fraction: 1.5"},
        {"pose a\nanimation x x.kf 1\n  key 0 a\n  key 0.5 a\n", "animation x needs keys at 0 and at 1"},
        {"pose a\nanimation x x.kf 1\n  key 0.2 a\n  key 1 a\n", "needs keys at 0 and at 1"},
        {"pose a\nanimation x x.kf 1\n  key 0 a\n  key 1 a\nanimation y x.kf 1\n", "named twice"},
        {"key 0 a\n", "key outside an animation"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.text);
        std::vector<FigureSource::Animation> animations;
        std::string error;
        CHECK_FALSE(FigureSource::Parse({{"t", c.text}}, animations, error));
        // The reason only has to occur somewhere in the message, which lets a row leave out the
        // line prefix or the end of the text.
        CHECK_MESSAGE(error.find(c.reason) != std::string::npos, error);
    }
}

TEST_CASE("our figure sources give every animation of the footballer's table, with its file and loop")
{
    const std::vector<FigureSource::Animation> animations = OurAnimations();
    // Has to hold before the loop, which uses the same index in both lists.
    REQUIRE(animations.size() == static_cast<size_t>(footballer_animation_count));
    for (int i = 0; i < footballer_animation_count; ++i)
    {
        // Entries are compared by position, so the sources must keep the table's order as well as
        // its names.
        const game_animation_entry_t& entry = g_footballer_animations[i];
        CAPTURE(entry.name);
        CHECK(animations[i].name == entry.name);
        CHECK(animations[i].file == entry.file);
        // The table stores its loop setting as a number and the source as a flag; above zero
        // counts as looping.
        CHECK(animations[i].loop == (entry.loop > 0.0f));
    }
}

TEST_CASE("the headless match plans with the lengths of our animations, and kicks land inside them")
{
    const std::vector<FigureSource::Animation> animations = OurAnimations();
    c_fb_animation_table headless;
    fb_add_sim_animations(headless);
    for (int id = 0; id < headless.count(); ++id)
    {
        const std::string name = headless.name_of(id);
        CAPTURE(name);
        // Stays null when no source animation has the headless name, so the REQUIRE below must
        // come before the length is read.
        const FigureSource::Animation* ours = nullptr;
        for (const FigureSource::Animation& animation : animations)
            if (animation.name == name)
                ours = &animation;
        REQUIRE(ours);
        // Compared exactly, without a tolerance: when a length changes in the sources, the
        // headless table needs the same number.
        CHECK(headless.length_of(id) == ours->length);
    }
    // The contact moment (kick, catch, hit) of every animation falls inside it.
    for (const FigureSource::Animation& animation : animations)
    {
        CAPTURE(animation.name);
        // Strictly less, so a contact at the very end of the animation fails too.
        CHECK(fb_animation_contact_time(animation.name.c_str()) < animation.length);
    }
}
