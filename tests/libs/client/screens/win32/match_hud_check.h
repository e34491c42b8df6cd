// The in-match HUD of a real client read back from its window and its debug log: the clock's
// and the scores' glyphs (the HUD's near-white texts, or the clock's blink colours: every glyph
// pixel has a strong red on the HUD's dark panels, where the match behind shows through by a
// tenth at most), the team badges (a white square is a missing picture), the substitution
// button and window, the end result's panel and the width of its banner (draw, lost and won
// are drawn at three widths), and the debug log's end-result line with the statistics panel's
// texts beside the statistics record's counters.
#pragma once

#include "tests/libs/client/screens/win32/menus_client.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace match_hud_check
{
// The clock's text and the two scores' texts (side 1 left, side 2 right), as the script places them.
const int CLOCK[4] = {456, 12, 568, 32};
const int SCORES[2][4] = {{396, 12, 436, 32}, {588, 12, 628, 32}};
// The end result's panel, the rows of its banner's upper band, its width's bounds between
// the draw (335), the loss (369) and the win (458).
const int END_PANEL[4] = {192, 140, 832, 620};
const int BANNER_TOP = 214, BANNER_BOTTOM = 232;
const int DRAW_OR_LOSS = 352, LOSS_OR_WIN = 414;

// Which pixels of the rectangle are glyphs.
inline std::vector<bool> glyphs(const WindowPicture& p, const int* r)
{
    std::vector<bool> mask;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x)
            mask.push_back(p.At(x, y).r > 140);
    return mask;
}
inline int count(const std::vector<bool>& mask)
{
    int n = 0;
    for (bool b : mask)
        n += b ? 1 : 0;
    return n;
}
inline int difference(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}
// Glyphs of a text that is drawn; two masks of one text differ in a few edge pixels at most.
const int DRAWN_GLYPHS = 20, SAME_TEXT = 8;

// Whether the rectangle shows a text on the HUD's dark panel: some glyphs, at most a third of
// it (the match's intro and outro patterns light whole regions), and most of the rest the
// panel's dark navy (where the HUD is hidden, the stadium's sponsor boards, white marks on dark
// green, may stand in the same place).
inline bool text_on_panel(const WindowPicture& p, const int* r, const std::vector<bool>& mask, int least)
{
    const int area = (r[2] - r[0]) * (r[3] - r[1]);
    const int lit = count(mask);
    if (lit < least || lit * 3 > area)
        return false;
    int dark = 0;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x)
        {
            const PicturePixel c = p.At(x, y);
            dark += c.r < 90 && c.g < 110 && c.b < 150 && c.b > c.g ? 1 : 0;
        }
    return dark * 2 > area;
}

// Pixels of the rectangle (at a stride of 4) in the HUD panels' navy, in thousandths.
inline int navy_share(const WindowPicture& p, int left, int top, int right, int bottom)
{
    int navy = 0, all = 0;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4)
        {
            const PicturePixel c = p.At(x, y);
            navy += c.b > c.r + 25 && c.b > c.g + 10 && c.r < 90 ? 1 : 0;
            ++all;
        }
    return all > 0 ? navy * 1000 / all : 0;
}

// The substitution window's panel, a field player's box (slot 0 at the top, a row each) and
// the first reserve's card; the substitution button at the bottom left.
const int CHANGE_PANEL[4] = {212, 150, 812, 590};
const int CHANGE_FIELD_BOX_X = 644, CHANGE_FIELD_BOX_Y = 210, CHANGE_FIELD_ROW = 30;
const int CHANGE_RESERVE_X = 264, CHANGE_RESERVE_Y = 518;
const int CHANGE_BUTTON[4] = {12, 704, 100, 736};

// Whether the point lies on one of the substitution window's controls: a reserve's card, a
// field player's box or the close button.
inline bool on_substitution_control(int x, int y)
{
    const int left = CHANGE_PANEL[0], top = CHANGE_PANEL[1];
    const bool reserve = y >= top + 320 && y < top + 416 &&
                         ((x >= left + 20 && x < left + 84) || (x >= left + 160 && x < left + 224) ||
                          (x >= left + 300 && x < left + 364));
    const bool box = x >= left + 420 && x < left + 444 && y >= top + 48 && y < top + 372;
    const bool close = x >= left + 560 && x < left + 592 && y >= top + 8 && y < top + 40;
    return reserve || box || close;
}

// Whether the substitution window stands over the pitch: its panel's navy, and beside it (where
// the end result's wider panel would be navy too) the match.
inline bool substitution_window_shown(const WindowPicture& p)
{
    return navy_share(p, CHANGE_PANEL[0] + 8, CHANGE_PANEL[1] + 8, CHANGE_PANEL[2] - 8, CHANGE_PANEL[3] - 8) >
               600 &&
           navy_share(p, CHANGE_PANEL[0] - 16, CHANGE_PANEL[1] + 40, CHANGE_PANEL[0] - 4,
                      CHANGE_PANEL[3] - 40) < 300;
}

// Whether the substitution button is shown: its face's amber ring (the pitch has no amber).
inline bool substitution_button_shown(const WindowPicture& p)
{
    int amber = 0;
    for (int y = CHANGE_BUTTON[1]; y < CHANGE_BUTTON[3]; ++y)
        for (int x = CHANGE_BUTTON[0]; x < CHANGE_BUTTON[2]; ++x)
        {
            const PicturePixel c = p.At(x, y);
            amber += c.r > 170 && c.r > c.g + 30 && c.g > c.b + 30 ? 1 : 0;
        }
    return amber > 40;
}

// The team badges of the score bar (side 1 left, side 2 right).
const int BADGES[2][4] = {{148, 4, 180, 36}, {844, 4, 876, 36}};

// Whether the rectangle is a white square: a picture the texture pool could not find.
inline bool white_square(const WindowPicture& p, const int* r)
{
    int white = 0;
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x)
        {
            const PicturePixel c = p.At(x, y);
            white += c.r > 235 && c.g > 235 && c.b > 235 ? 1 : 0;
        }
    return white * 10 > (r[2] - r[0]) * (r[3] - r[1]) * 9;
}

// Whether the end result's panel covers the window's middle: most of it the panel's navy.
inline bool end_result_shown(const WindowPicture& p)
{
    int navy = 0, all = 0;
    for (int y = END_PANEL[1] + 8; y < END_PANEL[3] - 8; y += 4)
        for (int x = END_PANEL[0] + 8; x < END_PANEL[2] - 8; x += 4)
        {
            const PicturePixel c = p.At(x, y);
            navy += c.b > c.r + 25 && c.b > c.g + 10 && c.r < 90 ? 1 : 0;
            ++all;
        }
    return navy * 10 > all * 6;
}

// The widest span of the banner's upper band across the panel: columns far from the panel's navy.
inline int banner_width(const WindowPicture& p)
{
    int widest = 0;
    for (int y = BANNER_TOP; y < BANNER_BOTTOM; ++y)
    {
        int first = -1, last = -1;
        for (int x = END_PANEL[0] + 16; x < END_PANEL[2] - 16; ++x)
        {
            const PicturePixel c = p.At(x, y);
            if (std::abs(c.r - 18) + std::abs(c.g - 36) + std::abs(c.b - 70) > 120)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        widest = std::max(widest, first < 0 ? 0 : last - first + 1);
    }
    return widest;
}
// "draw", "lost" or "won" by the banner's width.
inline std::string banner_result(int width)
{
    return width < DRAW_OR_LOSS ? "draw" : width < LOSS_OR_WIN ? "lost" : "won";
}
inline std::string result_of(int own, int other)
{
    return own == other ? "draw" : own < other ? "lost" : "won";
}

// What the client's HUD showed while it was watched: its clock's pictures in order (drawn
// ones only, a new one when it differs from the one before), the scores' glyphs at the first
// and the last picture that drew both as the picture before had, the pictures whose team badges were white squares, and
// the end result's banner when its panel was seen (the substitution window, of about its size,
// is told apart and left out).
struct hud_watch
{
    std::vector<std::vector<bool>> clocks;
    std::vector<bool> first_scores[2], last_scores[2];
    bool end_seen = false;
    int banner = 0;
    int badge_pictures = 0, white_badges = 0;

    void look(const WindowPicture& p)
    {
        if (substitution_window_shown(p))
            return;
        if (end_result_shown(p))
        {
            if (!end_seen)
                banner = banner_width(p);
            end_seen = true;
            return;
        }
        const std::vector<bool> clock = glyphs(p, CLOCK);
        if (text_on_panel(p, CLOCK, clock, DRAWN_GLYPHS) &&
            (clocks.empty() || difference(clocks.back(), clock) > SAME_TEXT))
            clocks.push_back(clock);
        const std::vector<bool> scores[2] = {glyphs(p, SCORES[0]), glyphs(p, SCORES[1])};
        const bool clock_drawn = text_on_panel(p, CLOCK, clock, DRAWN_GLYPHS);
        if (text_on_panel(p, SCORES[0], scores[0], DRAWN_GLYPHS / 2) &&
            text_on_panel(p, SCORES[1], scores[1], DRAWN_GLYPHS / 2))
            for (int side = 0; side < 2; ++side)
            {
                // A score counts when the picture before drew the same and the clock is drawn
                // beside it: a picture caught while the text fades in or out, or under a
                // transition's tile, is left out (a client slowed down by a loaded machine may
                // show one such frame in two pictures running).
                if (clock_drawn && difference(previous_scores[side], scores[side]) <= SAME_TEXT &&
                    previous_scores[side].size() == scores[side].size())
                {
                    if (first_scores[side].empty())
                        first_scores[side] = scores[side];
                    last_scores[side] = scores[side];
                }
                previous_scores[side] = scores[side];
                ++badge_pictures;
                white_badges += white_square(p, BADGES[side]) ? 1 : 0;
            }
    }

    // The scores as a picture of the kick-off's moment drew them (a held picture, which stands
    // still): the reference the last scores are judged against, where both texts are drawn.
    void kick_off(const WindowPicture& p)
    {
        const std::vector<bool> scores[2] = {glyphs(p, SCORES[0]), glyphs(p, SCORES[1])};
        if (text_on_panel(p, SCORES[0], scores[0], DRAWN_GLYPHS / 2) &&
            text_on_panel(p, SCORES[1], scores[1], DRAWN_GLYPHS / 2))
            for (int side = 0; side < 2; ++side)
                first_scores[side] = scores[side];
    }

private:
    std::vector<bool> previous_scores[2];
};

// The client's end-result line ("end result a:b, texts ... / ..., record: ..."), parsed.
struct end_line
{
    bool found = false;
    int score[2] = {0, 0};
    std::vector<std::string> texts[2]; // score, goal attempts, ball control, penalties, corners, free kicks, move cards, cards
    int attempts[2] = {0, 0}, gains[2] = {0, 0}, penalties[2] = {0, 0}, corners[2] = {0, 0}, free_kicks[2] = {0, 0};
};

inline std::vector<std::string> split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, at))
        parts.push_back(part);
    return parts;
}

inline end_line read_end_line(const MenusClient& client)
{
    end_line e;
    const std::string log = client.Folder().ReadText("xni_debug.txt");
    const size_t at = log.rfind("end result ");
    if (at == std::string::npos)
        return e;
    const std::string line = log.substr(at, log.find_first_of("\r\n", at) - at);
    const size_t texts = line.find(", texts "), record = line.find(", record: ");
    if (texts == std::string::npos || record == std::string::npos || texts > record)
        return e;
    const std::vector<std::string> sides = split(line.substr(texts + 8, record - texts - 8), '/');
    if (sides.size() != 2)
        return e;
    for (int side = 0; side < 2; ++side)
    {
        std::string t = sides[side];
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        while (!t.empty() && t.front() == ' ')
            t.erase(t.begin());
        e.texts[side] = split(t, '|');
    }
    e.found = std::sscanf(line.c_str(), "end result %d:%d", &e.score[0], &e.score[1]) == 2 &&
              std::sscanf(line.c_str() + record,
                          ", record: goal attempts %d %d, ball gains %d %d, penalties %d %d, corners %d %d, free "
                          "kicks %d %d",
                          &e.attempts[0], &e.attempts[1], &e.gains[0], &e.gains[1], &e.penalties[0], &e.penalties[1],
                          &e.corners[0], &e.corners[1], &e.free_kicks[0], &e.free_kicks[1]) == 10 &&
              e.texts[0].size() == 8 && e.texts[1].size() == 8;
    return e;
}

// The statistics panel's texts of the line are the record's counters (the ball control the
// share of the ball gains, an even share without any) and the score shown.
inline void check_statistics(const end_line& e)
{
    REQUIRE(e.found);
    const int total = e.gains[0] + e.gains[1];
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        char share[32];
        std::snprintf(share, sizeof share, "%4.1f %%",
                      total > 0 ? 100.0f * static_cast<float>(e.gains[side]) / static_cast<float>(total) : 50.0f);
        CHECK(e.texts[side][0] == std::to_string(e.score[side]));
        CHECK(e.texts[side][1] == std::to_string(e.attempts[side]));
        CHECK(e.texts[side][2] == share);
        CHECK(e.texts[side][3] == std::to_string(e.penalties[side]));
        CHECK(e.texts[side][4] == std::to_string(e.corners[side]));
        CHECK(e.texts[side][5] == std::to_string(e.free_kicks[side]));
    }
}
} // namespace match_hud_check
