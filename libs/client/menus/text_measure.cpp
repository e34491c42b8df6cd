/*
 * Sums character advances to measure or shorten a text, and fills arrays with blended colours. The
 * measuring functions take each advance through char_at; both ramp functions allocate the array
 * and leave the blending to fill_ramp.
 */
#include "libs/client/menus/text_measure.h"

#include "libs/client/engines/text/c_xni_font.h"

#include <cstddef>

namespace
{
unsigned char char_at(const QNVString& text, int i)
{
    // Without the cast, a character above 127 would become a negative number where char is signed.
    return static_cast<unsigned char>(text[i]);
}

void fill_ramp(NiColor* out, const NiColor& from, const NiColor& to, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Setting the last colour directly makes it exact and keeps a count of 1 from dividing by
        // zero.
        if (i == count - 1)
        {
            out[i] = to;
            continue;
        }
        const double part = static_cast<double>(i) / static_cast<double>(count - 1);
        out[i] = NiColor(static_cast<float>(from.r + part * (static_cast<double>(to.r) - from.r)),
                         static_cast<float>(from.g + part * (static_cast<double>(to.g) - from.g)),
                         static_cast<float>(from.b + part * (static_cast<double>(to.b) - from.b)));
    }
}
} // namespace

int text_pixel_width(const QNVString& text, const c_xni_font& font)
{
    int width = 0;
    for (int i = 0; i < text.Length(); ++i)
        width += font.get_char_advance(char_at(text, i));
    return width;
}

int text_pixel_width_marked(const QNVString& text, const c_xni_font& font, char marker, bool stop_at_marker)
{
    int width = 0;
    for (int i = 0; i < text.Length(); ++i)
    {
        if (text[i] == marker)
        {
            if (stop_at_marker)
                break;
            const int partner = text.Find(marker, i + 1);
            // Lands on the partner, and the loop's ++i steps past it: with # as marker, a#bc#d
            // measures just a and d.
            if (partner >= 0)
                i = partner;
            continue;
        }
        width += font.get_char_advance(char_at(text, i));
    }
    return width;
}

QNVString cut_text_to_width(const QNVString& text, const c_xni_font& font, int width)
{
    int sum = 0;
    for (int i = 0; i < text.Length(); ++i)
    {
        sum += font.get_char_advance(char_at(text, i));
        // Character i is the first that does not fit. With advances of 8 and a width of 50, i is 6
        // (56 pixels), so 3 characters stay before the dots.
        if (sum > width)
            return i < 4 ? QNVString("...") : text.SubString(0, i - 3) + "...";
    }
    return text;
}

NiColor* make_color_ramp(const NiColor& from, const NiColor& to, int count)
{
    if (count < 1)
        return nullptr;
    NiColor* ramp = new NiColor[static_cast<std::size_t>(count)];
    fill_ramp(ramp, from, to, count);
    return ramp;
}

NiColor* make_color_ramp3(const NiColor& from, const NiColor& middle, const NiColor& to, int count)
{
    if (count < 2)
        return nullptr;
    const int first = count / 2;
    NiColor* ramp = new NiColor[static_cast<std::size_t>(count)];
    fill_ramp(ramp, from, middle, first);
    // Both parts contain middle, so it appears twice in a row: 6 colours are from, halfway,
    // middle, middle, halfway, to.
    fill_ramp(ramp + first, middle, to, count - first);
    return ramp;
}
