// PictureForge: a picture drawn as text. Lines "colour <letter> RRGGBBAA" name the colours,
// an optional line "scale <n>" makes each letter n x n pixels, and every other line that is
// not empty or a comment ("#") is one row of letters, all rows of one length.
#pragma once

#include "tools/imageforge/ImageForge.h"

#include <string>

namespace PictureForge
{
// False with the reason when the text is not such a picture.
bool Parse(const std::string& text, ImageForge::Picture& picture, std::string& error);
} // namespace PictureForge
