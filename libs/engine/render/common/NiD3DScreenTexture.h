// Screen textures as both Direct3D renderers draw them: the property state they are drawn with,
// and their rectangles as quads (each rectangle's left and top wrapped into the target, corners
// at pixel edges minus half a pixel in the order (left, top), (left, bottom), (right, top),
// (right, bottom), texture coordinates as pixel offsets over the texture's size, and the
// triangles (0, 1, 2) and (2, 1, 3)).
#pragma once

class NiPropertyState;
class NiScreenTexture;
class NiColorA;

namespace NiD3DCommon
{
// Vertex colours lit as emitted light, blended over what is drawn by their alpha without alpha
// test, no depth test or write; the screen texture's texturing property is put in per draw.
NiPropertyState* MakeScreenTextureState();

// Per rectangle: 8 position floats (x, y per corner), 8 texture floats, 4 colours, 6 indices.
void ScreenTextureQuads(const NiScreenTexture& kScreen, float fTargetWidth, float fTargetHeight, float* pfPositions,
                        float* pfTextures, NiColorA* pkColors, unsigned short* pusIndices);
} // namespace NiD3DCommon
