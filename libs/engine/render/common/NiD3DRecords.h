// The device records Direct3D 7 and Direct3D 8 share with one layout: colours, vectors,
// materials and lights. Each renderer's Windows adapter checks the layout against its own
// system header.
#pragma once

namespace NiD3DCommon
{
struct ColorValue
{
    float r, g, b, a;
};

struct Vector
{
    float x, y, z;
};

struct Material
{
    ColorValue Diffuse;
    ColorValue Ambient;
    ColorValue Specular;
    ColorValue Emissive;
    float Power;
};

struct Light
{
    unsigned int Type;
    ColorValue Diffuse;
    ColorValue Specular;
    ColorValue Ambient;
    Vector Position;
    Vector Direction;
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};
} // namespace NiD3DCommon
