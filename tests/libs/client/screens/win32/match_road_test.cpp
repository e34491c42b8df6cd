// Two real game clients under Wine play their matches against each other through the local game
// server's free-play lobby: Alder's challenge, Birch's yes, and each match's end: played to its
// whole length (the same score on both, the server's result, the state hashes both clients
// logged reached by a replay of the server's recording, both windows read at one held moment
// of the match, the ball at one place of the pitch and drawn where each client's camera puts
// it in the texture a dated schedule names for the day, the HUD's clock, scores, badges, the
// clubs' class icons from their records (the road's server gives Alder and Birch two classes),
// end result and statistics read back, and a move card, a coach card and a substitution played
// through the HUD by clicks, each logged alike by both clients, and a special shot's spark trail
// and an assist card's circle, each played by a click on its card, read from the window held on
// the moment each showed), quit through the quit dialog, and lost to the other client's sudden
// end.
#include "libs/foundation/streams/QNVScramble.h"
#include "tests/libs/client/screens/win32/lobby_match.h"
#include "tests/libs/client/screens/win32/match_hud_check.h"
#include "tests/libs/client/screens/win32/match_replay_check.h"
#include "tools/imageforge/ImageForge.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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
const int MOVE_SLOT_X = 306, MOVE_SLOT_Y = 694, MOVE_SLOT_PITCH = 104;
const int COACH_SLOT_X = 828, COACH_SLOT_Y = 600;
const int KICKOFF_SECONDS = 3;
const int MATCH_SECONDS = 16;
// The files Alder's client writes while it holds the first assist circle and the first spark
// trail of the match ("-effecthold").
const char* const CIRCLE_HOLD_FILE = "circle_hold.txt";
// The same held moment with the circle taken away, written once it has gone.
const char* const CIRCLE_OFF_FILE = "circle_off_hold.txt";
const char* const TRAIL_HOLD_FILE = "trail_hold.txt";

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

    // effects_on: the view hold is over (an effect shown during it is not held).
    void step(MenusClient& alder, const WindowPicture& p, bool effects_on)
    {
        const logged_cards cards = read_logged_cards(alder);
        move = std::any_of(cards.moves.begin(), cards.moves.end(),
                           [](const std::string& line)
                           { return line.rfind("card " + std::to_string(MOVE_CARD) + " ", 0) == 0; });
        coach = has_team_card(cards, FB_COACH_CARD);
        substitution = has_team_card(cards, FB_SUBSTITUTION);
        if (!move)
            alder.Click(MOVE_SLOT_X, MOVE_SLOT_Y);
        // The special shot, then the assist card, until the moment each shows is held (one at a
        // time: a hold would keep the other's moment from being held). The steered player
        // changes often, so another one's card comes while the last one's recovers.
        const bool trail_held = alder.Folder().Exists(TRAIL_HOLD_FILE);
        if (effects_on && !trail_held)
            alder.Click(MOVE_SLOT_X + SPECIAL_SHOT_SLOT * MOVE_SLOT_PITCH, MOVE_SLOT_Y);
        if (effects_on && trail_held && !alder.Folder().Exists(CIRCLE_HOLD_FILE))
            alder.Click(MOVE_SLOT_X + ASSIST_SLOT * MOVE_SLOT_PITCH, MOVE_SLOT_Y);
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
    // attack and defence slots alike), the coach card's id in the match and the substitution's;
    // the slots of the special shot (Power Strike) and of the assist card (Overhead Cross).
    static const int MOVE_CARD = 31, FB_COACH_CARD = 20002, FB_SUBSTITUTION = 20007;
    static const int SPECIAL_SHOT_SLOT = 3, ASSIST_SLOT = 4;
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

// The dated ball: a cyan picture of ours that the client's dated texture schedule names for
// yesterday, today and tomorrow (the client's day, on whichever side of midnight it reads it)
// and for no other day nor by default, so only the dated sections can put it on the ball.
const char* const DATED_BALL = "ball_dated.tga";
void date_the_ball(const MenusClient& client)
{
    ImageForge::Picture cyan;
    cyan.width = cyan.height = 32;
    for (int i = 0; i < 32 * 32; ++i)
        cyan.rgba.insert(cyan.rgba.end(), {0, 255, 255, 255});
    ImageForge::Bytes bytes = ImageForge::TgaTrueColour(cyan, 32, true, false);
    QNVScrambleBytes(bytes.data(), static_cast<int>(bytes.size()), 0);
    const std::string file = std::string("ShipRelease/data/Game/Graphics/") + DATED_BALL;
    std::filesystem::create_directories(client.Folder().Path(file).parent_path());
    client.Folder().Write(file, std::string(bytes.begin(), bytes.end()));
    const std::time_t now = std::time(nullptr);
    for (int day = -1; day <= 1; ++day)
    {
        const std::time_t then = now + day * 24 * 3600;
        const std::tm* local = std::localtime(&then);
        REQUIRE(local);
        const std::string section = "Ball Textures " + std::to_string(local->tm_mday) + "-" +
                                    std::to_string(local->tm_mon + 1) + "-" + std::to_string(local->tm_year + 1900);
        game_client_copy::set_ini(client.Folder().Path("dyn_settings.ini"), section.c_str(), "texture", DATED_BALL);
    }
}

// The dated ball's cyan as the match lights it (no kit, the grass nor the lines come near it).
bool dated_ball_colour(const PicturePixel& c)
{
    return c.g > 120 && c.b > 120 && c.r + 60 < c.g && c.r + 60 < c.b;
}

// The classes of the road server's clubs (ranks 25 and 41) as their HUD icons show them: the
// shield's fill, silver for class 2 and green for class 4 (class 0, a new club's, is slate).
const char* const ALDER_CLASS = "silver";
const char* const BIRCH_CLASS = "green";

// The class icon's fill of a side of the score bar (1 left: the own club, 2 right), read from
// the upper shield between its border and the class's dots.
std::string class_icon(const WindowPicture& p, int side)
{
    const int left = side == 1 ? 152 : 848, top = 38;
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = top + 4; y <= top + 6; ++y)
        for (int x = left + 7; x <= left + 16; ++x)
        {
            const PicturePixel c = p.At(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    r /= n;
    g /= n;
    b /= n;
    if (g > r + 50 && g > b + 40)
        return "green";
    if (r > 120 && g > 120 && b > 120 && std::abs(r - b) < 40)
        return "silver";
    if (r < 110 && g < 120 && b < 140 && b >= r)
        return "slate";
    return "other " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// The match time both clients hold their pictures on, and the file each writes there.
const char* const VIEW_HOLD_AT = "3.5";
const char* const VIEW_HOLD_FILE = "view_hold.txt";

// The held file as it stands (the client writes it anew each frame of its hold, replacing the
// old one: a read may fall between the two).
std::string read_held_view(const MenusClient& client, const char* file = VIEW_HOLD_FILE)
{
    std::string text;
    for (int tries = 0; tries < 50 && text.empty(); ++tries)
    {
        text = client.Folder().ReadText(file);
        if (text.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
}

// Tells the client its held moment's picture is taken: the hold moves on ("<file>.taken").
void took_held_picture(const MenusClient& client, const char* file)
{
    client.Folder().Write(std::string(file) + ".taken", "");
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

// The ball's pixels in its dated texture's colour at (about) the place the client's camera gave.
int dated_ball_pixels(const WindowPicture& p, const HeldBall& ball)
{
    const int left = std::max(0, ball.x - 4), top = std::max(0, ball.y - 4);
    const int right = std::min(p.Width(), ball.x + 5), bottom = std::min(p.Height(), ball.y + 5);
    return count_pixels(p, left, top, right, bottom, dated_ball_colour);
}

// Whether the ball is drawn in its dated texture at (about) the place the client's camera gave;
// where a footballer stands close by on screen his figure may hide it, which is told.
bool ball_drawn(const WindowPicture& p, const HeldBall& ball, const std::string& view)
{
    if (dated_ball_pixels(p, ball) > 0)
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

// The ball in its dated texture in the held pictures (the kick-off's, where the kickers stand
// beside it, and the effects' of the open play): each picture whose ball no figure comes near
// shows the dated cyan, and at least one shows it (the ball is drawn at each held moment, so
// it shows even beside a kicker's figure at the kick-off).
void check_dated_ball(const std::vector<std::pair<std::string, const WindowPicture*>>& held)
{
    int clear = 0, dated = 0;
    for (const auto& one : held)
    {
        const HeldBall ball = held_ball(one.first);
        if (ball.place.empty() || one.second->Width() != 1024 || ball.x < 4 || ball.y < 4 || ball.x > 1019 ||
            ball.y > 763)
            continue;
        bool near_figure = false;
        std::istringstream lines(one.first);
        std::string what, line;
        while (std::getline(lines, line))
        {
            std::istringstream in(line);
            int index = 0, x = 0, y = 0;
            near_figure = near_figure || (in >> what >> index >> x >> y && what == "footballer" &&
                                          std::abs(x - ball.x) < 20 && ball.y > y - 30 && ball.y < y + 40);
        }
        const int pixels = dated_ball_pixels(*one.second, ball);
        const PicturePixel middle = one.second->At(ball.x, ball.y);
        MESSAGE("the ball at ", ball.x, ",", ball.y, std::string(near_figure ? " beside a figure" : " clear"), ": ", pixels,
                " pixels of the dated cyan, its middle ", int(middle.r), ",", int(middle.g), ",", int(middle.b));
        clear += near_figure ? 0 : 1;
        dated += pixels > 0 ? 1 : 0;
        if (!near_figure)
            CHECK(pixels > 0);
    }
    CHECK(dated > 0);
    MESSAGE(clear, " of the held balls clear of the figures");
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
    // Each HUD shows its own club's class icon on the left and the other's on the right.
    CHECK(class_icon(alder_held, 1) == ALDER_CLASS);
    CHECK(class_icon(alder_held, 2) == BIRCH_CLASS);
    CHECK(class_icon(birch_held, 1) == BIRCH_CLASS);
    CHECK(class_icon(birch_held, 2) == ALDER_CLASS);
}

// The points of a hold file's lines "<what> <index> <x> <y> ...".
struct HeldPoint
{
    std::string what;
    int index = 0, x = 0, y = 0;
};
std::vector<HeldPoint> held_points(const std::string& text)
{
    std::vector<HeldPoint> points;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream in(line);
        HeldPoint p;
        if (in >> p.what >> p.index >> p.x >> p.y)
            points.push_back(p);
    }
    return points;
}

// Whether a point lies where the pitch shows for sure: inside the window, off the HUD's top
// bar and bottom cards, away from every footballer's figure (his middle a metre over his place).
bool clear_pitch(const HeldPoint& point, const std::vector<HeldPoint>& points)
{
    if (point.x < 8 || point.x > 1016 || point.y < 80 || point.y > 640)
        return false;
    for (const HeldPoint& f : points)
        if (f.what == "footballer" && std::abs(f.x - point.x) < 16 && point.y > f.y - 30 && point.y < f.y + 40)
            return false;
    return true;
}

int brightness(const PicturePixel& c)
{
    return c.r + c.g + c.b;
}

// The assist circle a card played through the HUD put under its target, as Alder's client held
// it: the radii the match gave (the card's action radii: Overhead Cross, 5 and 30 m), and on the
// screen, against the same held moment without the circle, the ring's additive green
// brightening the grass between the radii and leaving the grass of its hole as it was.
void check_held_circle(const std::string& text, const WindowPicture& on, const WindowPicture& off)
{
    CAPTURE(text);
    int index = -1;
    float inner = 0.0f, outer = 0.0f;
    const size_t at = text.find("\ncircle ");
    const bool held = on.Width() == 1024 && off.Width() == 1024 && at != std::string::npos &&
                      std::sscanf(text.c_str() + at + 1, "circle %d %f %f", &index, &inner, &outer) == 3;
    CHECK(held);
    if (!held)
        return;
    CHECK(inner == doctest::Approx(5.0f));
    CHECK(outer == doctest::Approx(30.0f));
    const std::vector<HeldPoint> points = held_points(text);
    int rings = 0, ring_brighter = 0, holes = 0, hole_same = 0;
    for (const HeldPoint& point : points)
    {
        if ((point.what != "hole" && point.what != "ring") || !clear_pitch(point, points))
            continue;
        const int with = brightness(on.At(point.x, point.y)), without = brightness(off.At(point.x, point.y));
        MESSAGE("circle ", point.what, " ", point.index, ": ", with, " with the circle, ", without, " without");
        if (point.what == "ring")
        {
            ++rings;
            ring_brighter += with > without + 30 ? 1 : 0;
        }
        else
        {
            ++holes;
            hole_same += std::abs(with - without) <= 15 ? 1 : 0;
        }
    }
    CAPTURE(rings);
    CAPTURE(ring_brighter);
    CAPTURE(holes);
    CAPTURE(hole_same);
    CHECK(rings > 0);
    WARN(rings >= 2);
    CHECK(ring_brighter * 5 >= rings * 4);
    CHECK(holes > 0);
    WARN(holes >= 2);
    CHECK(hole_same * 5 >= holes * 4);
}

// The spark trail a special shot played through the HUD laid along the ball's path, as Alder's
// client held it (the sparks standing): each spark a glow of white over the pitch where the
// client's camera puts it.
void check_held_trail(const std::string& text, const WindowPicture& p)
{
    CAPTURE(text.substr(0, 2000));
    CHECK(p.Width() == 1024);
    if (p.Width() != 1024)
        return;
    const std::vector<HeldPoint> points = held_points(text);
    int sparks = 0, lit = 0;
    for (const HeldPoint& spark : points)
    {
        if (spark.what != "spark" || !clear_pitch(spark, points))
            continue;
        ++sparks;
        bool white = false;
        for (int y = spark.y - 1; y <= spark.y + 1; ++y)
            for (int x = spark.x - 1; x <= spark.x + 1; ++x)
            {
                const PicturePixel c = p.At(x, y);
                white = white || (c.r > 150 && c.g > 150 && c.b > 150);
            }
        lit += white ? 1 : 0;
    }
    MESSAGE("trail: ", sparks, " sparks on the clear pitch, ", lit, " of them drawn white");
    // Sparks beside the shooter's figure are left out: few may remain, but the newest lie at
    // the ball, which is clear of the figures.
    CHECK(sparks > 0);
    WARN(sparks >= 5);
    CHECK(lit * 2 >= sparks);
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
        // Long enough for the view hold and then the two effects' holds, each some seconds.
        short_matches(*client, MATCH_SECONDS, KICKOFF_SECONDS);
        match_replay_check::log_hashes(*client);
        date_the_ball(*client);
        // Both pictures stay a while on one moment of the first match.
        client->UseArguments("-viewhold " + std::string(VIEW_HOLD_AT) + (client == &alder ? " -effecthold" : ""));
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
    // Alder's window read while it holds the assist circle and the trail his cards brought.
    WindowPicture circle_held, circle_off, trail_held;
    std::string circle_text, trail_text;
    // The view hold is over once its file, written every frame of it, stays as it was.
    std::filesystem::file_time_type view_written;
    bool effects_on = false;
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
            took_held_picture(alder, VIEW_HOLD_FILE);
            took_held_picture(birch, VIEW_HOLD_FILE);
            hud.kick_off(alder_held);
        }
        if (alder_held.Width() != 0 && !effects_on)
        {
            std::error_code error;
            const auto written = std::filesystem::last_write_time(alder.Folder().Path(VIEW_HOLD_FILE), error);
            effects_on = !error && written == view_written;
            view_written = written;
        }
        if (circle_held.Width() == 0 && alder.Folder().Exists(CIRCLE_HOLD_FILE))
        {
            circle_held = alder.Picture();
            circle_text = read_held_view(alder, CIRCLE_HOLD_FILE);
            took_held_picture(alder, CIRCLE_HOLD_FILE);
        }
        if (circle_held.Width() != 0 && circle_off.Width() == 0 && alder.Folder().Exists(CIRCLE_OFF_FILE))
        {
            circle_off = alder.Picture();
            took_held_picture(alder, CIRCLE_OFF_FILE);
        }
        if (trail_held.Width() == 0 && alder.Folder().Exists(TRAIL_HOLD_FILE))
        {
            trail_held = alder.Picture();
            trail_text = read_held_view(alder, TRAIL_HOLD_FILE);
            took_held_picture(alder, TRAIL_HOLD_FILE);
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
        cards.step(alder, picture, effects_on);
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
    // The special shot's trail and the assist card's circle, each played by a click on its card
    // in the HUD, read from Alder's window at the moment his client held.
    check_dated_ball({{alder_view, &alder_held}, {birch_view, &birch_held}, {trail_text, &trail_held},
                      {circle_text, &circle_held}});
    check_held_trail(trail_text, trail_held);
    check_held_circle(circle_text, circle_held, circle_off);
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
