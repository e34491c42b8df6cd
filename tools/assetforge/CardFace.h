// CardFace: the start both card forges give each card picture in SkinForge's text: the texture
// line, the ink edge, the face inside it and the ring inside the face, all rounded.
#pragma once

#include <ostream>
#include <string>

namespace CardFace
{
struct Face
{
    int width, height;
    int edge_corner;
    int face_inset, face_corner;
    const char* face; // the face's fill (a colour or a gradient)
    int ring_inset, ring_corner, ring_width;
    const char* ring;
};

void Write(std::ostream& out, const std::string& file, const Face& face);
} // namespace CardFace
