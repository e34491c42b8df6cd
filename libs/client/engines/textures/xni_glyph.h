// xni_glyph: one glyph record of an ascii set: whether it is defined, its rectangle in the
// font texture (0..1, top < bottom), its advance and drawing offset in pixels.
#pragma once

struct xni_glyph
{
    unsigned char defined = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    int advance = 0;
    int offset = 0;
};
