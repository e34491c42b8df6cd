// HudCardForge: the match HUD's card pictures, "data/Game/Graphics/cards/<file>" (64 x 64), one
// per picture file that the card tables name for the match: the card effects' "gfx_normal",
// "gfx_selected", "gfx_disabled" and "gfx_thumb" columns (move and bonus cards) and the coach and
// doctor cards' "tgafile_normal", "tgafile_selected" and "tgafile_disabled". The HUD's card
// slots show a card's normal, selected and disabled pictures, its animations the normal and
// selected ones. Each is drawn as vector shapes in the menus' palette: a navy face with a disc
// and the emblem of the card's family (an attack, a defence or a bonus move, a coach's board, a
// doctor's cross), its ring amber when selected, all grey when disabled.
#pragma once

#include <string>
#include <vector>

namespace HudCardForge
{
enum class Family
{
    attack,
    defence,
    bonus,
    coach,
    doctor
};

enum class Look
{
    normal,
    selected,
    disabled
};

struct Picture
{
    std::string file; // the file name, e.g. "curl_shot_n.tga"
    Family family = Family::bonus;
    Look look = Look::normal;
};

// Appends the pictures a table names (a table without any of the picture columns names none).
// A file named twice is kept once, as first named. False with the reason (table name and line)
// for a table without a header, a short row, a name that is not a plain ".tga" file name
// (letters, digits, '_', '-' and '.', at most 64 characters), or more rows than any table holds.
bool ReadTable(const std::string& name, const std::string& text, std::vector<Picture>& pictures, std::string& error);

// The vector description (SkinForge's text, naming the palette's colours) of the pictures, to
// be read after the palette.
std::string Description(const std::vector<Picture>& pictures);
} // namespace HudCardForge
