// SkinForge: pictures drawn from a small vector description (the menus' control skins, the
// screen pictures, icons). One text holds any number of pictures; each shape is blended over
// what is drawn before it, its edges smoothed by 4 x 4 samples a pixel.
//
//   # comment
//   colour <name> RRGGBBAA                  a named colour (a colour is a name or 8 hex digits)
//   texture <path> <width> <height>         starts a picture (transparent); sides powers of two;
//                                           a path with blanks in double quotes
//   rect <x> <y> <w> <h> <radius> <paint>   a filled rounded rectangle
//   ring <x> <y> <w> <h> <radius> <thickness> <paint>
//                                           the outline of a rounded rectangle, drawn inward
//   ellipse <cx> <cy> <rx> <ry> <paint>
//   oval <cx> <cy> <rx> <ry> <thickness> <paint>
//                                           the outline of an ellipse, drawn inward
//   poly <paint> <x,y> <x,y> <x,y> ...      a filled polygon (even-odd)
//   stroke <width> <paint> <x,y> <x,y> ...  a polyline with round ends and joints
//
// A paint is a colour, or a gradient over the shape's box: "vgrad:<top>:<bottom>",
// "hgrad:<left>:<right>", "rgrad:<centre>:<edge>". Coordinates are pixels (fractions allowed),
// (0, 0) the top-left corner.
#pragma once

#include "tools/imageforge/ImageForge.h"

#include <string>
#include <vector>

namespace SkinForge
{
struct Skin
{
    std::string path; // as the texture line names it, relative to the output folder
    ImageForge::Picture picture;
};

struct Source
{
    std::string name; // for the error text
    std::string text;
};

// False with the reason (source name and line number) when a text is not such a description.
// Sources are read in order and share their colours, so a palette can be a source of its own.
bool Parse(const std::vector<Source>& sources, std::vector<Skin>& skins, std::string& error);
bool Parse(const std::string& text, std::vector<Skin>& skins, std::string& error);
} // namespace SkinForge
