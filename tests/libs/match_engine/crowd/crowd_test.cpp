/*
 * Checks how the crowd turns timed states into sound calls: a continuous murmur with one reaction
 * layer at a time on top. A test adds a state with add_state, and the next update that reaches its
 * time performs it. The results are read from the log of recording_sound and from
 * murmur_volume_at, which can also be asked about times still ahead.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/ball/ball_test_support.h"

#include "libs/match_engine/crowd/c_fb_crowd.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include <string>
#include <vector>

namespace
{
class crowd_match : public fb_crowd_match
{
public:
    fb_sound_output* sound() override { return &sounds; }
    int event_team() const override { return event; }
    int local_user_team() const override { return local; }
    recording_sound sounds;
    int event = 0;
    int local = 0;
};

struct crowd_fixture
{
    crowd_fixture()
    {
        // The reaction samples need a length, since it decides when a layer ends and the murmur
        // returns.
        match.sounds.lengths["data/game/sound/snd_JUICH.wav"] = 3.0f;
        match.sounds.lengths["data/game/sound/snd_OOH.wav"] = 2.0f;
        REQUIRE(crowd.init(context, &match) == 0);
        REQUIRE(crowd.start(0.0f) == 0);
        crowd.add_state(0.0f, 4.0f, 2.0f); // fade in
        // The two updates carry the fade from its start to its end, so tests begin with a full
        // murmur. Clearing the log then leaves only the calls they cause themselves.
        crowd.update(0.0f);
        crowd.update(4.0f);
        match.sounds.calls.clear();
    }
    fb_match_context context;
    crowd_match match;
    c_fb_crowd crowd;
};
} // namespace

TEST_CASE("a goal makes the crowd cheer for the local side and groan otherwise, over a ducked murmur")
{
    struct row
    {
        const char* name;
        int event_team;
        int local_team;
        const char* layer;
    };
    const row rows[] = {
        {"goal of the local side", 0, 0, "once data/game/sound/snd_JUICH.wav 100"},
        {"goal of the other side", 1, 0, "once data/game/sound/snd_OOH.wav 100"},
        {"own goal of the local side", 0, 1, "once data/game/sound/snd_OOH.wav 100"},
    };
    for (const row& r : rows)
    {
        CAPTURE(std::string(r.name));
        crowd_fixture fixture;
        fixture.match.event = r.event_team;
        fixture.match.local = r.local_team;
        CHECK(fixture.crowd.murmur_volume_at(4.0f) == 1.0f);
        fixture.crowd.add_state(5.0f, 3.0f, 9.0f);
        fixture.crowd.update(5.0f);
        CHECK(fixture.match.sounds.calls == std::vector<std::string>{r.layer});
        // The murmur stays ducked for the length of the sample, not for the 3 s of the state, and
        // is back one second later. For the groan that is 0.3 at 7 s and 1.0 at 8 s.
        const float length = r.event_team == r.local_team ? 3.0f : 2.0f;
        CHECK(fixture.crowd.murmur_volume_at(5.0f + length) == doctest::Approx(0.3f));
        CHECK(fixture.crowd.murmur_volume_at(6.0f + length) == doctest::Approx(1.0f));
        fixture.crowd.update(5.5f);                    // performed once
        CHECK(fixture.match.sounds.calls.size() == 2); // only the murmur's new volume
        // Finding the text at position 0 is a prefix test; channel and volume are left open.
        CHECK(fixture.match.sounds.calls[1].rfind("volume data/game/sound/snd_SIRO1.wav", 0) == 0);
    }
}

TEST_CASE("a second reaction stops the first layer, and an ended layer is silenced once")
{
    crowd_fixture fixture;
    recording_sound& sounds = fixture.match.sounds;
    fixture.crowd.add_state(5.0f, 1.0f, 16.0f);
    fixture.crowd.update(5.0f);
    REQUIRE(sounds.calls.size() == 1);
    CHECK(sounds.calls[0] == "once data/game/sound/snd_OOH.wav 55");
    // recording_sound numbers a channel by the size of its log, so this has to be read before
    // calls is cleared.
    const std::string first_channel = std::to_string(sounds.calls.size());

    fixture.crowd.add_state(6.0f, 1.0f, 25.0f);
    sounds.calls.clear();
    fixture.crowd.update(6.0f);
    REQUIRE(sounds.calls.size() >= 2);
    // The old layer must stop before the new one starts, so the two are the last calls in that
    // order. A murmur volume may come before them.
    CHECK(sounds.calls[sounds.calls.size() - 2] == "stop data/game/sound/snd_OOH.wav " + first_channel);
    CHECK(sounds.calls.back() == "once data/game/sound/snd_OOH.wav 90");
    CHECK(fixture.crowd.layer_slot() == FB_CROWD_GROAN);

    // The layer lasts 2 s: after it the channel is set to 0 once and the layer forgotten.
    sounds.calls.clear();
    // The layer ran from 6 to 8 s. The first update after that silences it, and the second must
    // not do so again.
    fixture.crowd.update(8.5f);
    fixture.crowd.update(8.6f);
    int silenced = 0;
    // The blank before the final 0 is tested too, or a volume such as 30 would count as silence.
    for (const std::string& call : sounds.calls)
        silenced += call.rfind("volume data/game/sound/snd_OOH.wav", 0) == 0 && call.back() == '0' &&
                    call[call.size() - 2] == ' ';
    CHECK(silenced == 1);
    CHECK(fixture.crowd.layer_slot() == -1);
}

TEST_CASE("the crowd refuses to run uninitialised and logs unknown states")
{
    crowd_match match;
    c_fb_crowd crowd;
    clear_error_log();
    CHECK(crowd.start(0.0f) == 10000);
    CHECK(read_error_log().find("crowed was not initialized/n") != std::string::npos);
    CHECK(crowd.update(0.0f) == 10000);
    CHECK(error_log_has_line_ending("crowd was not initialized\n"));

    crowd_fixture fixture;
    // An unknown state is only logged; the crowd keeps running and still performs the silence that
    // follows.
    fixture.crowd.add_state(5.0f, 1.0f, 8.0f);
    fixture.crowd.update(5.0f);
    CHECK(error_log_has_line_ending(" : error do_init_state() : unknown state8\n"));
    fixture.crowd.add_state(6.0f, 1.0f, 1.0f); // silence
    fixture.crowd.update(6.0f);
    CHECK(fixture.crowd.murmur_volume_at(6.5f) == 0.0f);
    fixture.crowd.stop();
    // Without a channel number this is a stop of the whole sample, made even though no groan was
    // played here.
    CHECK(fixture.match.sounds.calls.back() == "stop data/game/sound/snd_OOH.wav");
}
