// The rectangles of a screen texture as quads, the same for both Direct3D renderers: each
// rectangle's left and top wrapped into the target, corners at pixel edges (minus half a pixel)
// in the order (left, top), (left, bottom), (right, top), (right, bottom), texture coordinates
// as pixel offsets over the texture's size, and the triangles (0, 1, 2) and (2, 1, 3).
#pragma once

class NiScreenTexture;
class NiColorA;

namespace NiD3DCommon
{
// Per rectangle: 8 position floats (x, y per corner), 8 texture floats, 4 colours, 6 indices.
void ScreenTextureQuads(const NiScreenTexture& kScreen, float fTargetWidth, float fTargetHeight, float* pfPositions,
                        float* pfTextures, NiColorA* pkColors, unsigned short* pusIndices);
} // namespace NiD3DCommon
