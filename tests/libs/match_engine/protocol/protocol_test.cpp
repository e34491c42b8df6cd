/*
 * Tests the match protocol at byte level, from the senders of one client to the calls made on the
 * match of another. Senders queue sub-messages, an id byte followed by a fixed-size payload, and a
 * flush hands the filled packages to a recording transport. The tests compare those bytes as hex
 * text, pass them to a second client and compare the calls its receiver recorded. Other cases feed
 * handwritten packages to reach refusals, clamping and cut payloads, or drive the clock handshake
 * and the link state. Side 0 usually sends and side 1 receives, because player ownership decides
 * what is sent and applied.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"
#include "tests/libs/match_engine/protocol/protocol_test_support.h"

#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_game_player_core.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The bytes are read as unsigned so that values from 0x80 up, which sub-message ids have, give a
// digit index of 0 to 15. The high half comes first: 0xf6 becomes "f6".
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The inverse of hex for handwritten packages. Writing the bound as i + 1 < size keeps it valid
// for an empty text, where size - 1 would wrap round, and drops an odd last digit.
std::string unhex(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// Ends each line with a newline, so no calls at all gives an empty string, while one call gives
// its text and a newline. Expectations without a final newline have to add one before comparing.
std::string join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Hands the bytes straight to the client as one package, without a transport between. The length
// is passed separately because payloads contain zero bytes.
void deliver(protocol_client& to, const std::string& body)
{
    to.network.receive_message(MSG_PACKAGE, body.data(), static_cast<int>(body.size()));
}

// The player is fixed at 3, one of side 0, and the times at 1 and 2, so a client of side 0 may
// send the command and one of side 1 accepts it.
fb_player_command_message command(int id, float facing, const NiPoint3& from, const NiPoint3& to, float value)
{
    return fb_player_command_message{id, 3, 1.0f, 2.0f, facing, value, from, to};
}

// One sender call with its expected effects on both ends. An empty applied text means the receiver
// makes no call; several calls are separated by a newline, as for the ball owner, where a
// selection follows the ownership.
struct sub_message_case
{
    const char* name;
    std::function<bool(c_game_network&)> send;
    const char* package; // id byte and payload
    const char* applied; // what the other client's match is given
    int text_type;       // the text for the server that follows, 0 for none
    const char* text;
};
} // namespace

TEST_CASE("sub-messages: the bytes of every sender and what the other client applies")
{
    // Numbers are little-endian: card 300 is 0x012c and appears as 2c01, the time 1.0 as 0000803f.
    // The texts for the server use their own numbering, so player 9 is the byte 09 in the goal's
    // package but id=1009 in its text, and end result 3 becomes reason=2.
    const std::vector<sub_message_case> cases = {
        {"player command",
         [](c_game_network& n)
         {
             // The heights of 9 are there to be lost: this sub-message carries seven floats and
             // two bytes, 30 in all, with x and y only, and the receiver gets both points with a
             // height of 0.
             n.send_command(command(7, 0.5f, NiPoint3(1, 2, 9), NiPoint3(3, 4, 9), 0.0f));
             return true;
         },
         "f6"
         "0000803f0000004000004040000080400000803f000000400000003f0703",
         "command 7 p3 t1-2 f0.5 (1,2,0)->(3,4,0)", 0, ""},
        {"targeted command",
         [](c_game_network& n)
         {
             // Unlike the plain command, this one keeps the heights. Both points go first as three
             // floats each, then the two times, the facing and the value, and last the bytes for
             // command 8 and player 3: 42 bytes.
             n.send_targeted_command(command(8, 0.5f, NiPoint3(1, 2, 3), NiPoint3(4, 1, 0.5f), -1.0f));
             return true;
         },
         "f1"
         "0000803f0000004000004040000080400000803f0000003f0000803f000000400000003f000080bf0803",
         "targeted 8 p3 t1-2 f0.5 (1,2,3)->(4,1,0.5) v-1", 0, ""},
        {"player card", [](c_game_network& n) { return n.send_cmd_card(2.0f, 300, 3, 16, true); },
         "f5"
         "000000402c01031001",
         "card t2 c300 p3 target16 stop1", 0, ""},
        {"player info", [](c_game_network& n) { return n.send_info(1.0f, 5, 4, 0); },
         "ef"
         "0000803f05000400",
         "info t1 i5 p4 target0", 0, ""},
        {"substitution", [](c_game_network& n) { return n.send_team_card(1.0f, 20007, 0, 2, 12, false); },
         "f0"
         "0000803f274e00020c00",
         "team card t1 c20007 team0 2/12 stop0", 0, ""},
        {"medic card", [](c_game_network& n) { return n.send_team_card(1.0f, 10012, 0, 2, 0, false); },
         "f0"
         "0000803f1c27000200"
         "00",
         "team card t1 c10012 team0 2/0 stop0", MSG_TEXT_BOOST, "boost=12"},
        {"player card through the player's face",
         [](c_game_network& n)
         {
             n.send_card_command(fb_player_card_message{2.0f, 300, 3, 16, 1});
             return true;
         },
         "f5"
         "000000402c01031001",
         "card t2 c300 p3 target16 stop1", 0, ""},
        {"card judged missed by its writer: the judgement travels in the stop byte",
         [](c_game_network& n)
         {
             // Stop values 0, 1 and 2 arrive unchanged. The next case shows that 7 also crosses
             // the wire as 07 but is applied as 1.
             n.send_card_command(fb_player_card_message{2.0f, 300, 3, 16, PCARD_MISSED});
             return true;
         },
         "f5"
         "000000402c01031002",
         "card t2 c300 p3 target16 stop2", 0, ""},
        {"any other stop byte stops the card", [](c_game_network& n) { return n.send_cmd_card(2.0f, 300, 3, 16, 7); },
         "f5"
         "000000402c01031007",
         "card t2 c300 p3 target16 stop1", 0, ""},
        {"player info through the player's face",
         [](c_game_network& n)
         {
             // The last member, 1, has no place in an info payload of time, card, player and
             // target, so the bytes equal those of send_info above.
             n.send_info_command(fb_player_card_message{1.0f, 5, 4, 0, 1});
             return true;
         },
         "ef"
         "0000803f05000400",
         "info t1 i5 p4 target0", 0, ""},
        {"quiet substitution through the team's face",
         [](c_game_network& n)
         {
             // The 7 and the -1 stay on the sending side. Only the time, card, team, two players
             // and the final stop byte go out, so the package differs from the plain substitution
             // in its last byte alone.
             n.send_team_card_command(fb_team_card_message{20007, 0, 2, 12, 1.0f, 7, -1, 1});
             return true;
         },
         "f0"
         "0000803f274e00020c01",
         "team card t1 c20007 team0 2/12 stop1", 0, ""},
        {"ball owner of the receiver's side", [](c_game_network& n) { return n.send_ball_owner(1.0f, 20); },
         "f4"
         "0000803f14",
         "owner t1 p20\nselect t1 team1 p20", 0, ""},
        {"goal", [](c_game_network& n) { return n.send_goal(3.0f, 9, 0, 1, 0); },
         "ec"
         "0000404009000100",
         "goal t3 team0 p9 1:0", MSG_TEXT_GOAL, "id=1009;team=1;"},
        {"off field", [](c_game_network& n) { return n.send_off_field(1.0f, 1, NiPoint3(1, 2, 3)); },
         "eb"
         "0000803f0000803f000000400000404001",
         "position -21 t1 team1 (1,2,3)", 0, ""},
        {"corner", [](c_game_network& n) { return n.send_corner(1.0f, 1, NiPoint3(1, 2, 3)); },
         "e9"
         "0000803f0000803f000000400000404001",
         "position -23 t1 team1 (1,2,3)", 0, ""},
        {"goal kick", [](c_game_network& n) { return n.send_goal_kick(1.0f, 1, NiPoint3(1, 2, 3)); },
         "e8"
         "0000803f0000803f000000400000404001",
         "position -24 t1 team1 (1,2,3)", 0, ""},
        {"keeper has the ball",
         [](c_game_network& n) { return n.send_keeper_has_ball(1.0f, 1, NiPoint3(1, 2, 3)); },
         "e7"
         "0000803f0000803f000000400000404001",
         "position -25 t1 team1 (1,2,3)", 0, ""},
        {"play", [](c_game_network& n) { return n.send_play(1.0f); },
         "ea"
         "0000803f00",
         "play t1", 0, ""},
        {"penalty", [](c_game_network& n) { return n.send_penalty(1.0f, 1); },
         "e6"
         "0000803f01",
         "penalty t1 team1", 0, ""},
        {"penalty shot taken", [](c_game_network& n) { return n.send_penalty_shot_taken(1.0f, 1); },
         "e5"
         "0000803f01",
         "shot taken t1 team1", 0, ""},
        {"conflict resolved",
         [](c_game_network& n)
         {
             // Uses a different value for almost every field so that swapped ones show up. The
             // payload is two points, a float, a 32-bit word, a 16-bit word and four bytes: 12 +
             // 12 + 4 + 4 + 2 + 4 = 38.
             const fb_conflict_message conflict{
                 NiPoint3(1, 2, 3), NiPoint3(0.5f, 0, 0), 2.0f, 0xdeadbeefu, 1000, 17, 3, 4, 1};
             return n.send_conflict_resolved(conflict);
         },
         "e4"
         "0000803f00000040000040400000003f000000000000000000000040efbeaddee80311030401",
         "(1,2,3) (0.5,0,0) conflict t2 xdeadbeef c1000 p17/3 type4 out1", 0, ""},
        {"offence", [](c_game_network& n) { return n.send_offence(2.0f, 5, NiPoint3(1, 2, 3), 2); },
         "e3"
         "0000803f0000004000004040000000400502",
         "offence t2 p5 type2 (1,2,3)", MSG_TEXT_OFFENCE, "id=1005;color=1;"},
        {"foul without a card",
         [](c_game_network& n) { return n.send_offence(2.0f, 5, NiPoint3(1, 2, 3), 0); },
         "e3"
         "0000803f0000004000004040000000400500",
         "offence t2 p5 type0 (1,2,3)", 0, ""},
        {"end game by shoot-out", [](c_game_network& n) { return n.send_end_game(2.0f, 3); },
         "e2"
         "0000004003",
         "end game t2 r3", MSG_TEXT_END_GAME, "reason=2;t1score=4;t2score=3;"},
        {"end game in extra time", [](c_game_network& n) { return n.send_end_game(2.0f, 2); },
         "e2"
         "0000004002",
         "end game t2 r2", MSG_TEXT_END_GAME, "reason=0;"},
        {"abandoned", [](c_game_network& n) { return n.send_end_game(2.0f, 1); },
         "e2"
         "0000004001",
         "end game t2 r1", MSG_TEXT_END_GAME, "reason=1;"},
        {"turn team", [](c_game_network& n) { return n.send_turn_team(1.0f, 1); },
         "e1"
         "0000803f01",
         "turn t1 team1", 0, ""},
        {"match status",
         [](c_game_network& n) {
             // The receiver makes no call for a status, yet its bytes still have to match the size
             // table. The 255 checks that a byte with its top bit set goes out as ff.
             return n.send_match_status(1.0f, fb_match_status{5, 2, 1, 255});
         },
         "e0"
         "0000803f050201ff",
         "", 0, ""},
        {"clock sample",
         [](c_game_network& n)
         {
             // The two floats keep their order, 2 before 1, and reach the receiver as a remote
             // time.
             n.send_clock_sample(2.0f, 1.0f);
             return true;
         },
         "c3"
         "000000400000803f",
         "remote time 2 1", 0, ""},
    };
    for (const sub_message_case& each : cases)
    {
        CAPTURE(each.name);
        // A fresh pair for each case, so that no queued bytes, recorded calls or clock state carry
        // over into the next.
        protocol_client sender(0);
        protocol_client receiver(1);
        CHECK(each.send(sender.network));
        // Sub-messages only wait in a package until the flush; without it the transport would have
        // recorded no package to compare.
        sender.network.flush();
        std::vector<recorded_message> texts;
        std::string package;
        // Separates the packed bytes for the other client from the texts for the server, so the
        // two can be checked without relying on the order in which they were sent.
        for (const recorded_message& sent : sender.transport.sent)
            if (sent.type == MSG_PACKAGE)
                package += sent.body;
            else
                texts.push_back(sent);
        CHECK(hex(package) == each.package);
        if (each.text_type == 0)
            CHECK(texts.empty());
        else
        {
            REQUIRE(texts.size() == 1);
            CHECK(texts[0].type == each.text_type);
            CHECK(texts[0].body == each.text);
        }
        deliver(receiver, package);
        CHECK(join(receiver.receiver.calls) == (*each.applied ? std::string(each.applied) + "\n" : ""));
        // Applying a sub-message must not itself send something at once, such as a second goal
        // text for the server.
        CHECK(receiver.transport.sent.empty());
        // Ids are negative numbers stored in one byte, so the cast is needed: 0xeb has to be read
        // as -21, not 235. The 1 added is the id byte, which the payload size leaves out.
        CHECK(fb_sub_message_payload_size(static_cast<signed char>(package[0])) + 1 ==
              static_cast<int>(package.size()));
    }
}

TEST_CASE("wire fields: values go out by their letters; values that do not suit them write nothing")
{
    unsigned char buffer[16] = {};
    // The letters give 4 bytes for f, 2 for w, 1 for b and 4 for u, so 4 + 2 + 1 + 4 = 11. An int
    // of -1 goes into a byte as ff.
    CHECK(fb_write_fields(buffer, 16, "fwbu", {1.0f, 300, -1, 0xdeadbeefu}) == 11);
    CHECK(hex(std::string(reinterpret_cast<const char*>(buffer), 11)) == "0000803f2c01ffefbeadde");
    CHECK(fb_write_fields(buffer, 16, "p", {NiPoint3(1, 2, 3)}) == 12);
    // A point p is three floats, 12 bytes, so this row is 24 + 4 + 4 + 2 + 4 = 38, the size of a
    // resolved conflict.
    CHECK(fb_wire_fields_size("ppfuwbbbb") == 38);

    struct refused
    {
        const char* name;
        const char* fields;
        std::initializer_list<fb_wire_value> values;
    };
    // The types must match exactly: a plain int is refused for u, which takes an unsigned value.
    // The last case needs 12 + 12 + 1 = 25 bytes against a capacity of 16, though its first point
    // alone would fit.
    const refused cases[] = {
        {"a float for a byte", "b", {1.0f}},    {"an int for a float", "f", {1}},
        {"an int for a 32-bit word", "u", {1}}, {"a float for a point", "p", {1.0f}},
        {"a value too few", "fb", {1.0f}},      {"a value too many", "f", {1.0f, 2}},
        {"an unknown letter", "x", {1}},        {"past the capacity", "ppb", {NiPoint3(), NiPoint3(), 1}},
    };
    for (const refused& each : cases)
    {
        CAPTURE(each.name);
        // A known pattern shows partial writes. If the first point of "ppb" or the float of "fb"
        // were written before the refusal, fewer than 16 bytes would still hold 0xaa.
        std::fill(std::begin(buffer), std::end(buffer), 0xaa);
        CHECK(fb_write_fields(buffer, 16, each.fields, each.values) == -1);
        CHECK(std::count(std::begin(buffer), std::end(buffer), 0xaa) == 16);
    }
    // The walk reads a sub-message by the size its row's fields give; other ids have no row.
    for (int id : {MSG_PLAYER_COMMAND, MSG_END_MATCH, MSG_CLOCK_START_ACK})
        CHECK(fb_sub_message_payload_size(id) == fb_wire_fields_size(fb_sub_message_row_of(id)->fields));
    // A package and a text have no fixed payload, so they have no row, and a size of 0 stands for
    // that.
    CHECK(fb_sub_message_row_of(MSG_PACKAGE) == nullptr);
    CHECK(fb_sub_message_payload_size(MSG_TEXT) == 0);
}

TEST_CASE("sub-messages the client only receives")
{
    struct case_t
    {
        const char* package;
        const char* applied;
    };
    // The byte after the time in an end-period message, 63 or ff here, does not show in the
    // recorded call. In the third case the receiver has to step over exactly eight status bytes to
    // find the dd.
    const std::vector<case_t> cases = {
        {"de"
         "0000803f0709",
         "end match t1 7 9"},
        {"dd"
         "0000803f63",
         "end period t1"},
        {"e0"
         "0000803f050201ff"
         "dd"
         "00000040ff",
         "end period t2"}, // a status is consumed whole
    };
    for (const case_t& each : cases)
    {
        CAPTURE(each.package);
        protocol_client client(1);
        deliver(client, unhex(each.package));
        CHECK(join(client.receiver.calls) == std::string(each.applied) + "\n");
    }

    // A status request is answered with the match at that time.
    protocol_client client(1);
    deliver(client, unhex("df"
                          "0000803f"));
    // The answer is queued like any other sub-message, so it leaves only with this flush.
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 1);
    CHECK(hex(client.transport.sent[0].body) == "e0"
                                                "0000803f050201ff");
}

TEST_CASE("packages: an empty frame sends nothing, a full package spills, the sixth is refused")
{
    protocol_client client(0);
    client.network.flush();
    CHECK(client.transport.sent.empty());

    // The size of a real command payload, so with its id byte each entry takes 31 bytes.
    const unsigned char payload[30] = {};
    int added = 0;
    // The loop ends only when an add is refused. That happens once five packages are full and a
    // sixth would be needed, after 5 * 1056 = 5280 commands.
    while (client.network.add_sub_message(MSG_PLAYER_COMMAND, payload, 30))
        ++added;
    CHECK(error_log_has_line_ending("Unable to add more packages, no more memory\n"));
    // 1056 commands fill a package: 1056 * 31 + 30 + 4 > 32768.
    CHECK(added == 5 * 1056);
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 5);
    for (const recorded_message& sent : client.transport.sent)
    {
        CHECK(sent.type == MSG_PACKAGE);
        // The body counts the sub-messages alone: 1056 * 31 = 32736 bytes. One more command would
        // need 32767, which with the 4 bytes on top passes 32768.
        CHECK(sent.body.size() == 1056u * 31u);
        CHECK(sent.body.size() <= static_cast<std::size_t>(FB_PACKAGE_MAX_BODY));
    }

    // After the flush the packages fill from the first again.
    client.transport.sent.clear();
    // One more than a package holds, so the second package carries a single command of 31 bytes.
    // Packages still counted as used after the flush would make the number sent differ.
    for (int i = 0; i < 1057; ++i)
        REQUIRE(client.network.add_sub_message(MSG_PLAYER_COMMAND, payload, 30));
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 2);
    CHECK(client.transport.sent[1].body.size() == 31u);
}

TEST_CASE("packages: refused ids and a failed send kept for the next flush")
{
    protocol_client client(0);
    const unsigned char payload[8] = {};
    clear_error_log();
    CHECK_FALSE(client.network.add_sub_message(200, payload, 8));
    CHECK(error_log_has_line_ending(", invalid message id 200 given\n"));

    client.transport.accept = false;
    // Sending succeeds although the transport refuses, because it only queues; the failure shows
    // up in the log at the flush.
    CHECK(client.network.send_play(1.0f));
    client.network.flush();
    CHECK(error_log_has_line_ending("error occurred when sending message\n"));
    client.transport.accept = true;
    CHECK(client.network.send_play(2.0f));
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 1);
    // The package that failed was kept and the second play added behind it, so one message carries
    // both, in the order they were sent.
    CHECK(hex(client.transport.sent[0].body) == "ea0000803f00"
                                                "ea0000004000");
}

TEST_CASE("the walk ends at an unknown id, a refused message, a missing target or a cut payload")
{
    // The play at the start of many packages shows that what comes before the bad sub-message is
    // still applied; one placed after it must not be. The last member limits the coach cards and
    // needs giving only where 3 is wrong.
    struct case_t
    {
        const char* name;
        const char* package;
        const char* applied;
        const char* logged;
        int substitutions = 3;
    };
    // The receiver is side 1. Player 0x14 is 20, one of its own, and 0x63 is 99, whom nobody has.
    // The cut offence has 8 of its 18 payload bytes. In the substitution cases the team byte is
    // 01, the receiver's own, or the second player is 0x10, 16, who is not on team 0.
    const std::vector<case_t> cases = {
        {"unknown id",
         "ea0000803f00"
         "05"
         "ea0000004000",
         "play t1", ""},
        {"text inside a package",
         "ea0000803f00"
         "c2"
         "41",
         "play t1", "send text message separate\n"},
        {"connection event inside a package",
         "ea0000803f00"
         "9c"
         "00000000",
         "play t1", "Unable to handle NETWORK message -100 from packed message\n"},
        {"command for a player of the receiver's own side",
         "ea0000803f00"
         "f6"
         "0000803f0000004000004040000080400000803f000000400000003f0714"
         "ea0000004000",
         "play t1", ""},
        {"command for an unknown player",
         "f6"
         "0000803f0000004000004040000080400000803f000000400000003f0763",
         "", ""},
        {"payload cut by the end of the package",
         "ea0000803f00"
         "e3"
         "0000803f00000040",
         "play t1", ""},
        {"team index 2",
         "ec"
         "0000404009020100",
         "", ""},
        {"substitution on the receiver's own side",
         "f0"
         "0000803f274e01100c00",
         "", ""},
        {"substitution of a player of the other team",
         "f0"
         "0000803f274e00021000",
         "", ""},
        {"substitution beyond the coach cards",
         "ea0000803f00"
         "f0"
         "0000803f274e00020c00",
         "play t1", "", 0},
        {"card for a player of the receiver's own side",
         "f5"
         "000000402c01141001",
         "", ""},
    };
    for (const case_t& each : cases)
    {
        CAPTURE(each.name);
        protocol_client client(1);
        // Has to be set before delivery, since the receiver's count is consulted while the package
        // is being applied.
        client.receiver.substitutions = each.substitutions;
        clear_error_log();
        deliver(client, unhex(each.package));
        CHECK(join(client.receiver.calls) == (*each.applied ? std::string(each.applied) + "\n" : ""));
        // This general line is logged in all cases, including those where a more specific one is
        // expected as well.
        CHECK(error_log_has_line_ending("Unable to handle event as type might not match!\n"));
        if (*each.logged)
            CHECK(error_log_has_line_ending(each.logged));
    }
}

TEST_CASE("received values out of their range are clamped; an empty package does nothing")
{
    protocol_client client(1);
    // The offence type 9 comes down to 2 and the end result 0x63, 99, to 3. Clamping does not stop
    // the walk, so the second sub-message is applied too.
    deliver(client, unhex("e3"
                          "0000803f0000004000004040000000400509"
                          "e2"
                          "0000004063"));
    CHECK(join(client.receiver.calls) == "offence t2 p5 type2 (1,2,3)\nend game t2 r3\n");

    protocol_client idle(1);
    // The length of 0 is what counts here: no id byte may be read.
    idle.network.receive_message(MSG_PACKAGE, "", 0);
    CHECK(idle.receiver.calls.empty());
}

TEST_CASE("clock start handshake: the first start runs once and is answered once")
{
    // Two clients, one for each side, pass the recorded bytes to each other by hand, so the test
    // decides when a message arrives and how often.
    protocol_client a(0);
    protocol_client b(1);
    CHECK(a.network.send_clock_start());
    a.network.flush();
    REQUIRE(a.transport.sent.size() == 1);
    CHECK(hex(a.transport.sent[0].body) == "c1"
                                           "0000803f00000000");

    // Received twice (in a package and on its own): started once, answered once.
    deliver(b, a.transport.sent[0].body);
    // Sent on its own, the message type replaces the id byte, so the pointer skips that byte and
    // only the 8 payload bytes are passed.
    b.network.receive_message(MSG_CLOCK_START, a.transport.sent[0].body.data() + 1, 8);
    CHECK(b.network.is_started());
    CHECK(join(b.receiver.calls) == "clock start\n");
    b.network.flush();
    REQUIRE(b.transport.sent.size() == 1);
    CHECK(hex(b.transport.sent[0].body) == "c0"
                                           "0000803f00000000");

    // The answer starts the first client without a further answer.
    deliver(a, b.transport.sent[0].body);
    deliver(a, b.transport.sent[0].body);
    CHECK(a.network.is_started());
    CHECK(join(a.receiver.calls) == "clock start\n");
    // Cleared first, so anything recorded by the next flush could only be an answer to the answer,
    // which would keep the two clients replying to each other.
    a.transport.sent.clear();
    a.network.flush();
    CHECK(a.transport.sent.empty());

    // A clock that is not ready does not start; a later start still can.
    protocol_client c(1);
    // The refused start must not be remembered as done, otherwise the identical message below
    // would be taken for a repeat and ignored.
    c.receiver.clock_ready = false;
    deliver(c, unhex("c10000803f00000000"));
    CHECK_FALSE(c.network.is_started());
    c.receiver.clock_ready = true;
    deliver(c, unhex("c10000803f00000000"));
    CHECK(c.network.is_started());

    // A reset (the game state was left) waits for a new start.
    c.network.reset();
    CHECK_FALSE(c.network.is_started());
}

TEST_CASE("link state: events, the other side leaving and the text from the server")
{
    protocol_client client(0);
    const char connected[4] = {0, 0, 0, 0};
    // The event carries a 4-byte result code: 0 means connected, and 5 here ends up in the text
    // shown.
    const char refused[4] = {5, 0, 0, 0};

    client.network.receive_message(MSG_CONNECTED, refused, 4);
    client.network.receive_message(MSG_LOST, nullptr, 0);
    CHECK(client.network.get_link_state() == c_game_network::LINK_DOWN);
    // With the link down a sender returns false and queues nothing, which is why the flush after
    // connecting sends the clock start alone.
    CHECK_FALSE(client.network.send_play(1.0f));
    client.network.receive_message(MSG_CONNECTED, connected, 4);
    CHECK(client.network.get_link_state() == c_game_network::LINK_UP);
    CHECK(join(client.receiver.shown) == "Could not connect (5)\nConnected...\n");
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 1); // the clock start of the successful event
    CHECK(static_cast<signed char>(client.transport.sent[0].body[0]) == MSG_CLOCK_START);

    // The text is taken with its length and shown as text, whatever it holds.
    const char text[] = {'%', 's', '%', 'n', 'X'};
    // The length of 4 leaves out the X, and the array has no terminating zero, so reading by
    // terminator would run past it. The percent signs must come out unchanged rather than act as a
    // format.
    client.network.receive_message(MSG_TEXT, text, 4);
    CHECK(client.receiver.shown.back() == "[%s%n]");

    client.network.receive_message(MSG_OTHER_SIDE_LEFT, nullptr, 0);
    CHECK(client.network.get_link_state() == c_game_network::LINK_ENDED);
    client.transport.sent.clear();
    // After the other side has left, both routes are closed: the goal that would go into a package
    // and the form text for the server.
    CHECK_FALSE(client.network.send_goal(1.0f, 3, 0, 1, 0));
    CHECK_FALSE(client.network.send_form(1003, 80));
    client.network.flush();
    CHECK(client.transport.sent.empty());
}

TEST_CASE("senders: only the local side's players are sent; the form text")
{
    protocol_client client(0);
    clear_error_log();
    client.network.send_command(command(7, 0.0f, NiPoint3(), NiPoint3(), 0.0f));
    fb_player_command_message foreign = command(7, 0.0f, NiPoint3(), NiPoint3(), 0.0f);
    // Player 20 belongs to side 1. send_command returns nothing, so its refusal shows only in the
    // package size at the end: 31 bytes, room for the one command of player 3.
    foreign.player_id = 20;
    client.network.send_command(foreign);
    // The acting player decides, not the target: player 20 is refused although target 3 is on the
    // local side.
    CHECK_FALSE(client.network.send_cmd_card(2.0f, 300, 20, 3, false));
    CHECK(error_log_has_line_ending(
        "[* T0 - <FAILED> NOT Sending send_cmd_card message card id 300, GUID 20, target GUID 3, time  2.00.\n"));
    CHECK_FALSE(client.network.send_info(3.0f, 5, 21, 4));
    CHECK(error_log_has_line_ending(
        "[* T0 - <FAILED> NOT Sending send_info message card id 5, GUID 21, target GUID 4, time  3.00.\n"));
    CHECK(client.network.owns_player(3));
    CHECK_FALSE(client.network.owns_player(20));
    CHECK(client.network.send_form(1003, 80));
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 2);
    // The form text is a message of its own and comes before the package, which waited for the
    // flush.
    CHECK(client.transport.sent[0].type == MSG_TEXT_FORM);
    CHECK(client.transport.sent[0].body == "id=1003;vorm=80;");
    CHECK(client.transport.sent[1].body.size() == 31u);
}

TEST_CASE(
    "a player's command with the send flag leaves as its sub-message; another side's player sends nothing")
{
    protocol_client client(0);
    fb_match_context context;
    c_fb_animation_table animations;
    c_game_player_core footballer;
    c_fb_player player;
    REQUIRE(footballer.init(context, &animations) == 0);
    REQUIRE(player.init(context, &client.network, &footballer) == 0);
    // Makes the receiver count the newly created player as one of side 0; the ownership check
    // needs to find the player's team before anything is sent.
    client.receiver.extra_player = player.get_id();
    client.receiver.extra_team = 0;

    REQUIRE(player.add_command(7, 1.0f, 2.0f, 0.5f, NiPoint3(1, 2, 0), NiPoint3(3, 4, 0), true) == 0);
    client.network.flush();
    REQUIRE(client.transport.sent.size() == 1);
    std::string expected = unhex("f6"
                                 "0000803f0000004000004040000080400000803f000000400000003f07");
    // The id is taken from the player at run time, so the last byte is appended here instead of
    // being written into the hex text.
    expected += static_cast<char>(player.get_id());
    CHECK(client.transport.sent[0].body == expected);

    client.transport.sent.clear();
    // Same player and same call, but now counted on the other side, so only the ownership answer
    // can be what keeps the command from being sent.
    client.receiver.extra_team = 1;
    player.add_command(7, 3.0f, 4.0f, 0.5f, NiPoint3(1, 2, 0), NiPoint3(3, 4, 0), true);
    client.network.flush();
    CHECK(client.transport.sent.empty());
}

TEST_CASE("opponent: only teams 0 and 1")
{
    // Initialised with a team index alone and no owner or match, so only the index rule is tested.
    c_game_opponent opponent;
    REQUIRE(opponent.init(0) == 0);
    CHECK(opponent.set_team(2) == 10000);
    CHECK(error_log_has_line_ending("illegal team id:2\n"));
    CHECK(opponent.get_team_index() == 0);
    CHECK(opponent.set_team(1) == 0);
    CHECK(opponent.get_team_index() == 1);
}

TEST_CASE("network init: a GUI not ready is refused; with the game clock a timer of its own runs on the clock")
{
    recording_receiver receiver;
    c_game_opponent opponent;
    REQUIRE(opponent.init(1) == 0);
    c_game_network network;
    clear_error_log();
    // The refusal leaves the object uninitialised but still usable: the same network is
    // initialised again below.
    CHECK(network.init(&receiver, &opponent, false) == 10000);
    CHECK(error_log_has_line_ending("error : gui ptr is NULL or not initialized\n"));
    CHECK_FALSE(network.is_initialized());
    c_game_clock clock;
    // Counted beforehand because the clock may already have timers of its own; only the difference
    // of one belongs to the network.
    const int timers = clock.timer_count();
    REQUIRE(network.init(&receiver, &opponent, true, &clock) == 0);
    CHECK(network.is_initialized());
    CHECK(clock.timer_count() == timers + 1);
}
