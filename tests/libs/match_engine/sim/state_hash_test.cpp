#include <doctest/doctest.h>

#include "tests/libs/match_engine/ball/ball_test_support.h"
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include "libs/match_engine/sim/fb_match_state_hash.h"

#include <algorithm>

TEST_CASE("state hash: a client's own crowd sound, or none, leaves the match's hash alike")
{
    // The crowd ducks its murmur under a reaction for as long as the client's own sample
    // lasts: none on a client whose sound is off (or a replay), a cheer or a groan as the
    // client's own side scored or conceded. Two clients that computed the same match must
    // hash alike whatever they hear.
    recording_sound sounds;
    sounds.lengths["data/game/sound/snd_JUICH.wav"] = 3.0f;
    sounds.lengths["data/game/sound/snd_OOH.wav"] = 2.0f;
    headless_match silent(0, "", nullptr, nullptr, false);
    headless_match heard(0, "", nullptr, nullptr, false);
    heard.setup.sound = &sounds;
    for (headless_match* m : {&silent, &heard})
    {
        m->init();
        m->begin();
        REQUIRE(m->match.start_script(m->now()) == 0);
        for (int guard = 0; guard < 400 && m->match.get_current_state() != MATCH_STATE_PLAY; ++guard)
            m->frame();
        REQUIRE(m->match.get_current_state() == MATCH_STATE_PLAY);
    }
    const float s = std::max(silent.now(), heard.now()) + 0.5f;
    for (headless_match* m : {&silent, &heard})
    {
        REQUIRE(m->match.set_state(s, 3.0f, MATCH_STATE_GOAL) == 0);
        m->run_until(s + 1.0f);
    }
    // The heard client did duck its murmur.
    REQUIRE(heard.match.crowd().layer_volume_timeline().count() > 0);
    CHECK(fb_match_parts_hash(fb_match_state_parts(silent.match, s + 0.5f)) ==
          fb_match_parts_hash(fb_match_state_parts(heard.match, s + 0.5f)));
}
