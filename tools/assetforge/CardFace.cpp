/*
 * Writes a card picture's texture line, then its edge, face and ring from the outside in, as text
 * for the caller's stream.
 */
#include "tools/assetforge/CardFace.h"

namespace CardFace
{
void Write(std::ostream& out, const std::string& file, const Face& face)
{
    // An inset is taken off both sides: 128 x 256 with inset 3 gives a face of 122 x 250 at 3,3.
    out << "texture " << file << " " << face.width << " " << face.height << "\n"
        << "rect 0 0 " << face.width << " " << face.height << " " << face.edge_corner << " ink\n"
        << "rect " << face.face_inset << " " << face.face_inset << " " << face.width - 2 * face.face_inset << " "
        << face.height - 2 * face.face_inset << " " << face.face_corner << " " << face.face << "\n"
        << "ring " << face.ring_inset << " " << face.ring_inset << " " << face.width - 2 * face.ring_inset << " "
        << face.height - 2 * face.ring_inset << " " << face.ring_corner << " " << face.ring_width << " "
        << face.ring << "\n";
}
} // namespace CardFace
