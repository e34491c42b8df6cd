/*
 * Pins down what a client sends for each call its match makes on the network, byte for byte, and
 * what the other client's match is then given. Each test builds clients on recording transports,
 * calls the match side of the network, and collects the output through flush_frame, which also
 * empties the record for the next look. The first test is driven by a table whose rows go from
 * sender to receiver in one pass. The other two cover state that outlasts one call: a link the
 * other side ended, and a clock that has already started.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/protocol/protocol_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Two lower-case digits for each byte, high half first, so byte 236 gives "ec". It walks the
// string by its length, so zero bytes inside a package come out as "00" and do not end it.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Taken as unsigned: a byte from 0x80 up held in a signed char would be negative, and the
    // shift would then index before the table.
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// What the client sent since the last call: the package bytes of its flush and the texts
// that left at once.
struct frame_output
{
    std::string package;
    std::vector<recorded_message> texts;
};

frame_output flush_frame(protocol_client& client)
{
    // Sub-messages wait in the network until this flush, while the texts are already in the
    // transport's record by now.
    client.network.flush();
    frame_output out;
    // Several packages would be joined in the order they were sent, so a caller compares one run
    // of bytes.
    for (const recorded_message& sent : client.transport.sent)
        if (sent.type == MSG_PACKAGE)
            out.package += sent.body;
        else
            out.texts.push_back(sent);
    // Without this the next call would return the same messages again, and a check that nothing
    // more was sent could not hold.
    client.transport.sent.clear();
    return out;
}

struct match_send_case
{
    const char* name;
    std::function<void(fb_match_network&)> send;
    // In hex, as hex() writes it; empty when no package may leave.
    const char* package; // id byte and payload
    // The receiver's first recorded call, empty when it must get none.
    const char* applied; // what the other client's match is given
    // With 0 the row demands that no text leaves at all, and the text below is not looked at.
    int text_type;       // the text for the server that follows, 0 for none
    const char* text;
};

// Small whole numbers are exact as floats, so both the packed bytes and the printed point can be
// compared exactly.
const NiPoint3 k_at(1.0f, 2.0f, 3.0f);
} // namespace

// In the goal row 14010301 is player 20 (hex 14), team 1 and the score 3:1, while the text names
// the same goal as id 1020 and team 2. The offence is the one sub-message here with the point
// ahead of the time. The 7 passed to the clock start appears nowhere in its bytes.
TEST_CASE("match sends: each call of the match packs its sub-message and the other client applies it")
{
    // Time 2 is 00000040, the point (1,2,3) is 0000803f 00000040 00004040.
    const std::vector<match_send_case> cases = {
        {"goal by player 20 of team 1", [](fb_match_network& n) { n.send_goal(2.0f, 1, 20, 3, 1); },
         "ec"
         "00000040"
         "14010301",
         "goal t2 team1 p20 3:1", MSG_TEXT_GOAL, "id=1020;team=2;"},
        {"off field", [](fb_match_network& n) { n.send_off_field(2.0f, 0, k_at); },
         "eb"
         "00000040"
         "0000803f0000004000004040"
         "00",
         "position -21 t2 team0 (1,2,3)", 0, ""},
        {"corner", [](fb_match_network& n) { n.send_corner(2.0f, 1, k_at); },
         "e9"
         "00000040"
         "0000803f0000004000004040"
         "01",
         "position -23 t2 team1 (1,2,3)", 0, ""},
        {"goal kick", [](fb_match_network& n) { n.send_goal_kick(2.0f, 0, k_at); },
         "e8"
         "00000040"
         "0000803f0000004000004040"
         "00",
         "position -24 t2 team0 (1,2,3)", 0, ""},
        {"keeper has the ball", [](fb_match_network& n) { n.send_keeper_has_ball(2.0f, 1, k_at); },
         "e7"
         "00000040"
         "0000803f0000004000004040"
         "01",
         "position -25 t2 team1 (1,2,3)", 0, ""},
        {"yellow card offence", [](fb_match_network& n) { n.send_offence(2.0f, 20, k_at, 1); },
         "e3"
         "0000803f0000004000004040"
         "00000040"
         "1401",
         "offence t2 p20 type1 (1,2,3)", MSG_TEXT_OFFENCE, "id=1020;color=0;"},
        {"plain offence", [](fb_match_network& n) { n.send_offence(2.0f, 3, k_at, 0); },
         "e3"
         "0000803f0000004000004040"
         "00000040"
         "0300",
         "offence t2 p3 type0 (1,2,3)", 0, ""},
        {"end game after a shoot-out", [](fb_match_network& n) { n.send_end_game(2.0f, 3); },
         "e2"
         "00000040"
         "03",
         "end game t2 r3", MSG_TEXT_END_GAME, "reason=2;t1score=4;t2score=3;"},
        {"end game at full time", [](fb_match_network& n) { n.send_end_game(2.0f, 0); },
         "e2"
         "00000040"
         "00",
         "end game t2 r0", MSG_TEXT_END_GAME, "reason=0;"},
        {"play", [](fb_match_network& n) { n.send_play(2.0f); },
         "ea"
         "00000040"
         "00",
         "play t2", 0, ""},
        {"penalty", [](fb_match_network& n) { n.send_penalty(2.0f, 1); },
         "e6"
         "00000040"
         "01",
         "penalty t2 team1", 0, ""},
        {"penalty shot taken", [](fb_match_network& n) { n.send_penalty_shot_taken(2.0f, 0); },
         "e5"
         "00000040"
         "00",
         "shot taken t2 team0", 0, ""},
        {"turn team", [](fb_match_network& n) { n.send_turn_team(2.0f, 1); },
         "e1"
         "00000040"
         "01",
         "turn t2 team1", 0, ""},
        {"ball owner of the sender's side", [](fb_match_network& n) { n.send_ball_owner(2.0f, 3); },
         "f4"
         "00000040"
         "03",
         "owner t2 p3", 0, ""},
        // The start carries the sender's real clock time (1) and four zero bytes.
        {"clock start", [](fb_match_network& n) { n.send_clock_start(7.0f, 0); },
         "c1"
         "0000803f"
         "00000000",
         "clock start", 0, ""},
        // The end of the match comes from the server; the client sends nothing.
        {"end match", [](fb_match_network& n) { n.send_end_match(2.0f, 1, 2); }, "", "", 0, ""},
    };
    for (const match_send_case& each : cases)
    {
        const std::string name = each.name;
        CAPTURE(name);
        // New clients for each row, so a started clock or a leftover message cannot reach the next
        // one.
        protocol_client sender(0);
        protocol_client receiver(1);
        each.send(*sender.network.match_network());
        const frame_output out = flush_frame(sender);
        CHECK(hex(out.package) == each.package);
        if (each.text_type == 0)
            CHECK(out.texts.empty());
        else
        {
            // Stops the test here if the count is wrong, since the checks below index the first
            // text.
            REQUIRE(out.texts.size() == 1);
            CHECK(out.texts[0].type == each.text_type);
            CHECK(out.texts[0].body == each.text);
        }
        // The receiver gets exactly the bytes the sender produced, so packing and unpacking are
        // tested against each other as well as against the table. For the end match row this is an
        // empty package.
        receiver.network.receive_message(MSG_PACKAGE, out.package.data(),
                                         static_cast<int>(out.package.size()));
        const std::string applied = receiver.receiver.calls.empty() ? "" : receiver.receiver.calls[0];
        CHECK(applied == each.applied);
        // The comparison above sees only the first call; this catches a sub-message applied twice.
        // Zero is allowed for the row that sends nothing.
        CHECK(receiver.receiver.calls.size() <= 1);
    }
}

TEST_CASE("match sends: nothing leaves once the other side ended the link")
{
    protocol_client sender(0);
    sender.network.receive_message(MSG_OTHER_SIDE_LEFT, "", 0);
    fb_match_network& n = *sender.network.match_network();
    // A goal and an end of game normally give a text as well as a sub-message, and the off field
    // call a sub-message alone, so both ways out are tried.
    n.send_goal(2.0f, 0, 3, 1, 0);
    n.send_end_game(2.0f, 0);
    n.send_off_field(2.0f, 0, k_at);
    const frame_output out = flush_frame(sender);
    CHECK(out.package.empty());
    CHECK(out.texts.empty());
}

TEST_CASE("match sends: entering the connecting state lets the next clock start run again")
{
    protocol_client a(0);
    protocol_client b(1);
    a.network.match_network()->send_clock_start(0.0f, 0);
    // Kept because the same bytes are delivered three times below; only the state of b differs
    // between the deliveries.
    const frame_output start = flush_frame(a);
    b.network.receive_message(MSG_PACKAGE, start.package.data(), static_cast<int>(start.package.size()));
    CHECK(b.network.is_started());
    CHECK(b.receiver.calls.size() == 1);
    // The answer has its own id byte, then b's clock time (1) and four zero bytes. Reading it also
    // empties b's record, so the later checks see only what the next start causes.
    CHECK(hex(flush_frame(b).package) == "c0"
                                         "0000803f"
                                         "00000000");

    // Started: a repeated start is ignored.
    b.network.receive_message(MSG_PACKAGE, start.package.data(), static_cast<int>(start.package.size()));
    CHECK(b.receiver.calls.size() == 1);
    CHECK(flush_frame(b).package.empty());

    // The match entered connecting again: the next start starts the clock and is answered.
    b.network.match_network()->clear_clock_start();
    CHECK_FALSE(b.network.is_started());
    b.network.receive_message(MSG_PACKAGE, start.package.data(), static_cast<int>(start.package.size()));
    CHECK(b.network.is_started());
    // One call from the first start and one from this one; the repeated start in between added
    // none.
    CHECK(b.receiver.calls.size() == 2);
    CHECK(hex(flush_frame(b).package) == "c0"
                                         "0000803f"
                                         "00000000");
}
