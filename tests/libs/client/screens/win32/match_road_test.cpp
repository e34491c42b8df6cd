// Two real game clients under Wine play their matches against each other through the local game
// server's free-play lobby: Alder's challenge, Birch's yes, and each match's end: played to its
// whole length (the same score on both, the server's result, the state hashes both clients
// logged reached by a replay of the server's recording, both windows read at one held moment
// of the match, the ball at one place of the pitch and drawn where each client's camera puts
// it, the HUD's clock, scores, badges, end result and statistics read back, and a move card, a
// coach card and a substitution played through the HUD by clicks, each logged alike by both
// clients), quit through the quit dialog, and lost to the other client's sudden end.
#include "tests/libs/client/screens/win32/lobby_match.h"
#include "tests/libs/client/screens/win32/match_hud_check.h"
#include "tests/libs/client/screens/win32/match_replay_check.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace lobby_match;

namespace
{
// The in-match quit dialog's panel (it slides in from the right edge to x 548) and its yes.
const int QUIT_PANEL_LEFT = 548, QUIT_PANEL_TOP = 288, QUIT_PANEL_RIGHT = 1000, QUIT_PANEL_BOTTOM = 480;
const int QUIT_DIALOG_YES_X = 700, QUIT_DIALOG_YES_Y = 440;
// Points of the pitch the steered client clicks during its match (the camera shows the pitch
// across the window's middle): its selected player runs there, or passes or shoots when the
// point holds a team mate or the goal mouth.
const int STEER_POINTS[][2] = {{300, 420}, {512, 380}, {720, 420}, {620, 520}, {400, 500}, {512, 300}};
// The HUD's first move-card slot and first coach-card slot (the middles of their cards), and
// the kick-offs' length: long enough for the substitution button to be seen and clicked.
const int MOVE_SLOT_X = 306, MOVE_SLOT_Y = 694;
const int COACH_SLOT_X = 828, COACH_SLOT_Y = 600;
const int KICKOFF_SECONDS = 3;

// The cards the client's debug log tells of, in its order: "card <id> played on player <id>"
// of every move card the match recorded (the time left out: it is compared through the
// hashes), and "team card <id> of team <index> played (players <id>, <id>)" of every coach card
// and substitution.
struct logged_cards
{
    std::vector<std::string> moves, teams;
};

logged_cards read_logged_cards(const MenusClient& client)
{
    logged_cards cards;
    std::istringstream lines(client.Folder().ReadText("xni_debug.txt"));
    std::string line;
    while (std::getline(lines, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        const size_t team = line.find("team card ");
        if (team != std::string::npos)
        {
            cards.teams.push_back(line.substr(team));
            continue;
        }
        int card = 0, player = 0;
        const size_t move = line.find("card ");
        if (move != std::string::npos &&
            std::sscanf(line.c_str() + move, "card %d played on player %d", &card, &player) == 2)
            cards.moves.push_back("card " + std::to_string(card) + " played on player " +
                                  std::to_string(player));
    }
    return cards;
}

bool has_team_card(const logged_cards& cards, int card_id)
{
    const std::string start = "team card " + std::to_string(card_id) + " ";
    return std::any_of(cards.teams.begin(), cards.teams.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// Alder's cards through his HUD during the steered match, one step each frame of the test's
// loop until each is done: the first move card's slot and the first coach card's slot clicked
// until his log tells of them (a hidden or greyed slot plays nothing); the substitution
// button clicked until the window opens (it shows at the second half's kick-off), then in the
// window the field player of slot 6 chosen and the first reserve sent on.
struct hud_cards_play
{
    bool move = false, coach = false, substitution = false;
    int button_seen = 0, window_attempts = 0;

    void step(MenusClient& alder, const WindowPicture& p)
    {
        const logged_cards cards = read_logged_cards(alder);
        move = std::any_of(cards.moves.begin(), cards.moves.end(),
                           [](const std::string& line)
                           { return line.rfind("card " + std::to_string(MOVE_CARD) + " ", 0) == 0; });
        coach = has_team_card(cards, FB_COACH_CARD);
        substitution = has_team_card(cards, FB_SUBSTITUTION);
        if (!move)
            alder.Click(MOVE_SLOT_X, MOVE_SLOT_Y);
        if (!coach)
            alder.Click(COACH_SLOT_X, COACH_SLOT_Y);
        if (substitution || window_attempts >= 3)
            return;
        if (!match_hud_check::substitution_window_shown(p))
        {
            // The button shows only at the second half's kick-off (and at a few other restarts):
            // clicked in every frame (while it is hidden the click only steers), counted when seen.
            button_seen += match_hud_check::substitution_button_shown(p) ? 1 : 0;
            alder.Click((match_hud_check::CHANGE_BUTTON[0] + match_hud_check::CHANGE_BUTTON[2]) / 2,
                        (match_hud_check::CHANGE_BUTTON[1] + match_hud_check::CHANGE_BUTTON[3]) / 2);
            return;
        }
        ++window_attempts;
        alder.Click(match_hud_check::CHANGE_FIELD_BOX_X,
                    match_hud_check::CHANGE_FIELD_BOX_Y + 6 * match_hud_check::CHANGE_FIELD_ROW);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        alder.Click(match_hud_check::CHANGE_RESERVE_X, match_hud_check::CHANGE_RESERVE_Y);
        MenusClient::WaitFor([&] { return has_team_card(read_logged_cards(alder), FB_SUBSTITUTION); }, 5000);
    }

    // The first move slot's card (the server's match cards: Light Boots on every player, in his
    // attack and defence slots alike), the coach card's id in the match and the substitution's.
    static const int MOVE_CARD = 31, FB_COACH_CARD = 20002, FB_SUBSTITUTION = 20007;
};

// Both clients logged the same cards: the move cards the match recorded and the team cards
// written on one side and received on the other.
void check_cards_agree(const MenusClient& alder, const MenusClient& birch)
{
    logged_cards a = read_logged_cards(alder), b = read_logged_cards(birch);
    CAPTURE(a.moves.size());
    CAPTURE(b.moves.size());
    for (std::vector<std::string>* lines : {&a.moves, &a.teams, &b.moves, &b.teams})
        std::sort(lines->begin(), lines->end());
    CHECK(a.moves == b.moves);
    CHECK(a.teams == b.teams);
}

// Whether the quit dialog stands in its place: its navy panel over most of it and its gold
// frame along the top (the match's own pictures never show either there).
bool quit_dialog_shown(const WindowPicture& p)
{
    int navy = 0, all = 0;
    for (int y = QUIT_PANEL_TOP + 32; y < QUIT_PANEL_BOTTOM - 20; y += 4)
        for (int x = QUIT_PANEL_LEFT + 32; x < QUIT_PANEL_RIGHT - 20; x += 4)
        {
            const PicturePixel c = p.At(x, y);
            ++all;
            navy += c.b > c.r + 30 && c.b > c.g + 20 && c.r < 60 ? 1 : 0;
        }
    int gold = 0;
    for (int x = QUIT_PANEL_LEFT + 32; x < QUIT_PANEL_RIGHT - 20; ++x)
        for (int y = QUIT_PANEL_TOP - 4; y < QUIT_PANEL_TOP + 14; ++y)
        {
            const PicturePixel c = p.At(x, y);
            if (c.r > 200 && c.g > 140 && c.g < 200 && c.b < 100)
            {
                ++gold;
                break;
            }
        }
    return navy * 2 > all && gold > 300;
}

// The quit dialog's yes, clicked again until the dialog has gone (on a loaded machine its
// slide may not yet take clicks when it already stands in its place); whether it went.
bool answer_quit_yes(MenusClient& client)
{
    return MenusClient::WaitFor(
        [&] {
            client.Click(QUIT_DIALOG_YES_X, QUIT_DIALOG_YES_Y);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            return !quit_dialog_shown(client.Picture());
        },
        30000);
}

// The match time both clients hold their pictures on, and the file each writes there.
const char* const VIEW_HOLD_AT = "3.5";
const char* const VIEW_HOLD_FILE = "view_hold.txt";

// The held file as it stands (the client writes it anew each frame of its hold, replacing the
// old one: a read may fall between the two).
std::string read_held_view(const MenusClient& client)
{
    std::string text;
    for (int tries = 0; tries < 50 && text.empty(); ++tries)
    {
        text = client.Folder().ReadText(VIEW_HOLD_FILE);
        if (text.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
}

// The held file's "ball 0 <x> <y> <pitch x> <pitch y> <height>": where the camera draws the ball
// and the place it has on the pitch (as written, to compare between the clients).
struct HeldBall
{
    int x = -1, y = -1;
    std::string place;
};

HeldBall held_ball(const std::string& text)
{
    HeldBall ball;
    const size_t at = text.find("\nball 0 ");
    if (at == std::string::npos)
        return ball;
    std::istringstream in(text.substr(at + 8, text.find('\n', at + 1) - at - 8));
    std::string px, py, pz;
    if (in >> ball.x >> ball.y >> px >> py >> pz)
        ball.place = px + " " + py + " " + pz;
    return ball;
}

// Whether the ball's white is drawn at (about) the place the client's camera gave; where a
// footballer stands close by on screen his figure may hide it, which is told.
bool ball_drawn(const WindowPicture& p, const HeldBall& ball, const std::string& view)
{
    const int left = std::max(0, ball.x - 3), top = std::max(0, ball.y - 3);
    const int right = std::min(p.Width(), ball.x + 4), bottom = std::min(p.Height(), ball.y + 4);
    if (count_pixels(p, left, top, right, bottom,
                     [](const PicturePixel& c) { return c.r > 170 && c.g > 170 && c.b > 170; }) > 0)
        return true;
    std::istringstream lines(view);
    std::string what, line;
    while (std::getline(lines, line))
    {
        std::istringstream in(line);
        int index = 0, x = 0, y = 0;
        if (in >> what >> index >> x >> y && what == "footballer" && std::abs(x - ball.x) < 30 &&
            std::abs(y - ball.y) < 50)
        {
            MESSAGE("the ball may be hidden by footballer ", index);
            return true;
        }
    }
    return false;
}

// Both clients held the same moment: the ball at one place of the pitch, and each window draws
// it where its own camera puts it.
void check_held_views(const std::string& alder_view, const WindowPicture& alder_held, const std::string& birch_view,
                      const WindowPicture& birch_held)
{
    CAPTURE(alder_view);
    CAPTURE(birch_view);
    REQUIRE(alder_held.Width() == 1024);
    REQUIRE(birch_held.Width() == 1024);
    CHECK(alder_view.rfind(std::string("time ") + VIEW_HOLD_AT, 0) == 0);
    CHECK(birch_view.rfind(std::string("time ") + VIEW_HOLD_AT, 0) == 0);
    const HeldBall alder_ball = held_ball(alder_view), birch_ball = held_ball(birch_view);
    REQUIRE(!alder_ball.place.empty());
    REQUIRE(!birch_ball.place.empty());
    // The same ball on both clients, unless they parted (the replay check's known fault).
    if (match_replay_check::strict_requested())
        CHECK(alder_ball.place == birch_ball.place);
    else
        WARN(alder_ball.place == birch_ball.place);
    CHECK(ball_drawn(alder_held, alder_ball, alder_view));
    CHECK(ball_drawn(birch_held, birch_ball, birch_view));
}

// The two numbers of a score "a:b".
std::pair<int, int> score_of(const std::string& text)
{
    int a = -1, b = -1;
    std::sscanf(text.c_str(), "%d:%d", &a, &b);
    return {a, b};
}

} // namespace

TEST_CASE("match road: two clubs play a whole match with one steered by clicks, quit one through the dialog, and "
          "lose one to a killed client")
{
    MenusClient alder("match_road_alder");
    MenusClient birch("match_road_birch");
    for (MenusClient* client : {&alder, &birch})
    {
        short_matches(*client, 8, KICKOFF_SECONDS);
        match_replay_check::log_hashes(*client);
        // Both pictures stay a while on one moment of the first match.
        client->UseArguments("-viewhold " + std::string(VIEW_HOLD_AT));
    }
    CAPTURE(alder.ServerLogTail());
    const WindowPicture birch_lobby = enter_both(alder, birch);

    // A whole match: Alder plays it with the mouse and the pass and shot keys while Birch's side
    // is left to its AI, his HUD watched between the inputs. Both play it to its end with the
    // same score, which the server records.
    start_match(alder, birch, birch_lobby, 1, 1);
    alder.Raise();
    match_hud_check::hud_watch hud;
    hud_cards_play cards;
    int clicks = 0;
    WindowPicture alder_held, birch_held;
    std::string alder_view, birch_view;
    while (alder.ServerLog().find("lobby result ") == std::string::npos && clicks < 200)
    {
        // Both windows read at the one held moment of the match.
        if (alder_held.Width() == 0 && alder.Folder().Exists(VIEW_HOLD_FILE) && birch.Folder().Exists(VIEW_HOLD_FILE))
        {
            birch.Raise();
            birch_held = birch.Picture();
            alder.Raise();
            alder_held = alder.Picture();
            alder_view = read_held_view(alder);
            birch_view = read_held_view(birch);
            hud.kick_off(alder_held);
        }
        const int* point = STEER_POINTS[clicks % (sizeof(STEER_POINTS) / sizeof(STEER_POINTS[0]))];
        // A point on one of the substitution window's controls is left out until the
        // substitution is done (the window may have opened since the last picture).
        if (cards.substitution || !match_hud_check::on_substitution_control(point[0], point[1]))
            alder.Click(point[0], point[1]);
        // Now and then a pass by a player's number key, or the nearest player taken by Tab.
        if (clicks % 5 == 4)
            alder.Key('2' + clicks / 5 % 8);
        else if (clicks % 7 == 6)
            alder.Key(VK_TAB);
        // Birch's user presses Tab a few times at the start: a user who gives the match no
        // input for its first 45 s is logged off the lobby after it, and a loaded machine can
        // stretch this match that long.
        if (clicks < 8)
            birch.Key(VK_TAB);
        ++clicks;
        const WindowPicture picture = alder.Picture();
        hud.look(picture);
        cards.step(alder, picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The end result comes up a second into the match's end and stays until the match is left.
    MenusClient::WaitFor(
        [&] {
            const WindowPicture p = alder.Picture();
            hud.look(p);
            return hud.end_seen || grass(p) < PITCH_SHOWN / 2;
        },
        30000);
    REQUIRE(alder.WaitForServer("lobby result Alder ", 90000));
    check_held_views(alder_view, alder_held, birch_view, birch_held);
    back_in_lobby(alder, 1);
    back_in_lobby(birch, 1);
    const std::vector<std::string> alder_scores = left_scores(alder), birch_scores = left_scores(birch);
    REQUIRE(alder_scores.size() == 1);
    REQUIRE(birch_scores.size() == 1);
    CHECK(alder_scores[0] == birch_scores[0]);
    // The HUD: the clock counted down (a new picture of it again and again); each score's
    // picture at the end is the kick-off's "0" exactly when that side scored nothing; the end
    // result's banner is Alder's result; both clients' end result shows the agreed score and
    // the statistics record's counters (Alder side 1 on his client, Birch on Birch's).
    const std::pair<int, int> score = score_of(alder_scores[0]);
    MESSAGE("HUD: ", hud.clocks.size(), " clock pictures, end result seen ", hud.end_seen, ", banner ",
            hud.banner, " wide, score glyphs ", match_hud_check::count(hud.first_scores[0]), "/",
            match_hud_check::count(hud.first_scores[1]));
    CHECK(hud.clocks.size() >= 4);
    REQUIRE_FALSE(hud.first_scores[0].empty());
    const int sides_score[2] = {score.first, score.second};
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        const int changed = match_hud_check::difference(hud.first_scores[side], hud.last_scores[side]);
        CHECK((changed > match_hud_check::SAME_TEXT) == (sides_score[side] != 0));
    }
    CHECK(hud.end_seen);
    CHECK(match_hud_check::banner_result(hud.banner) == match_hud_check::result_of(score.first, score.second));
    // The badges drew their pictures, never a white square.
    CHECK(hud.badge_pictures > 0);
    CHECK(hud.white_badges == 0);
    // The cards Alder played through his HUD: each logged by both clients alike, and the end
    // statistics' move cards the same on both.
    MESSAGE("HUD cards: move ", cards.move, ", coach ", cards.coach, ", substitution ", cards.substitution,
            " (button seen ", cards.button_seen, " times, window ", cards.window_attempts, ")");
    CHECK(cards.move);
    CHECK(cards.coach);
    CHECK(cards.substitution);
    check_cards_agree(alder, birch);
    // The cards' sounds and every script's fonts were found on both clients.
    for (const MenusClient* client : {&alder, &birch})
    {
        const std::string errors = client->ErrorLog();
        CHECK(errors.find("could not open sound file <data/game/sound/snd_card") == std::string::npos);
        CHECK(errors.find("can't find the requested font") == std::string::npos);
    }
    const match_hud_check::end_line alder_end = match_hud_check::read_end_line(alder);
    const match_hud_check::end_line birch_end = match_hud_check::read_end_line(birch);
    match_hud_check::check_statistics(alder_end);
    match_hud_check::check_statistics(birch_end);
    CHECK(alder_end.texts[0][6] == birch_end.texts[1][6]);
    CHECK(alder_end.texts[1][6] == birch_end.texts[0][6]);
    CHECK(alder_end.texts[0][6] != "0");
    CHECK(alder_end.score[0] == score.first);
    CHECK(alder_end.score[1] == score.second);
    CHECK(birch_end.score[0] == score.second);
    CHECK(birch_end.score[1] == score.first);
    const std::string log = alder.ServerLog();
    const size_t result = log.find("lobby result Alder ");
    CHECK(log.substr(result, log.find('\n', result) - result) == "lobby result Alder " + alder_scores[0] + " Birch");
    // The match both clients logged is the one the server's recording replays to, at every
    // checkpoint.
    match_replay_check::check(alder, birch, match_replay_check::strict_requested());

    // Quit: Escape asks the quit question; yes ends the match on both sides, abandoned, and both
    // come back to the lobby without a result.
    start_match(alder, birch, birch_lobby, 2, 2);
    alder.Raise();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    alder.Key(VK_ESCAPE);
    CHECK(quit_dialog_shown(alder.WaitForPicture(quit_dialog_shown, 20000)));
    CHECK(answer_quit_yes(alder));
    REQUIRE(alder.WaitForServer("lobby abandoned Alder v Birch", 60000));
    back_in_lobby(alder, 1);
    back_in_lobby(birch, 1);
    CHECK(count_lines(alder.ServerLog(), "lobby result Alder " + alder_scores[0] + " Birch") == 1);

    // A killed client: the other side hears that its opponent left, its quit dialog says so, and
    // its yes brings it back to the lobby, where the killed club is gone.
    start_match(alder, birch, birch_lobby, 3, 3);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    alder.Raise();
    birch.Kill();
    CHECK(quit_dialog_shown(alder.WaitForPicture(quit_dialog_shown, 30000)));
    CHECK(answer_quit_yes(alder));
    back_in_lobby(alder, 0, true);
    CHECK(left_scores(alder).size() == 3);
    CHECK(alder.Finish() == 0);
    user_registry::forget_account("Kickvale Local");
}
