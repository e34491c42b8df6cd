/*
 * Interprets a line-based drawing language and rasterises it into RGBA pictures. One Parser takes
 * the lines of all sources in turn, so named colours and the current picture carry over from one
 * source to the next. A texture line appends a blank picture; each shape line after it becomes a
 * box, a paint and an inside test, which Fill samples and Blend lays over that picture. Shapes
 * thus stack in line order. The first bad line ends the run, with its source and line number in
 * the error.
 */
#include "tools/assetforge/SkinForge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace SkinForge
{
namespace
{
const unsigned int kMaxSide = 2048;
// 4 x 4 gives 16 samples a pixel, so edge coverage moves in steps of 1/16.
const int kSamples = 4; // per pixel and axis

struct Colour
{
    double r = 0, g = 0, b = 0, a = 0; // 0..1
};

// A flat paint uses only "from". A gradient runs over the box of the shape it fills, not over the
// whole texture.
struct Paint
{
    enum Kind
    {
        FLAT,
        VERTICAL,
        HORIZONTAL,
        RADIAL
    } kind = FLAT;
    Colour from, to;
};

// Edges in pixels, y growing downwards. The box limits the pixels Fill visits and also sets the
// span of a gradient, so it must enclose the whole shape.
struct Box
{
    double left, top, right, bottom;
};

using Inside = std::function<bool(double, double)>;

// The whole text must be a number: strtod alone would accept "12px" as 12. It also reads "inf" and
// "nan", which the finite test refuses. The limit of 1e6 keeps sums of coordinates well within int
// when Fill converts them.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && std::fabs(value) <= 1e6;
}

// Leaves the colour unchanged when the text does not match. "80FF0040" gives red 128/255, green 1,
// blue 0 and alpha 64/255.
bool ParseHexColour(const std::string& text, Colour& colour)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    colour.r = double((value >> 24) & 0xFF) / 255.0;
    colour.g = double((value >> 16) & 0xFF) / 255.0;
    colour.b = double((value >> 8) & 0xFF) / 255.0;
    colour.a = double(value & 0xFF) / 255.0;
    return true;
}

Colour Mix(const Colour& a, const Colour& b, double t)
{
    // Radial gradients pass 1 outside the ellipse that touches the box's sides; the clamp holds
    // them at the end colour there.
    t = std::min(1.0, std::max(0.0, t));
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool IsPowerOfTwo(unsigned int n)
{
    // n & (n - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero would
    // pass that test, so it is excluded first.
    return n != 0 && (n & (n - 1)) == 0;
}

// Inside a rounded rectangle (radius clamped to half the shorter side).
bool InRoundedRect(double px, double py, double x, double y, double w, double h, double r)
{
    if (w <= 0 || h <= 0 || px < x || py < y || px > x + w || py > y + h)
        return false;
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // dx and dy tell how far the point lies outside the inner rectangle through the corner
    // centres, and are 0 within its span. For x = y = 0 and radius 3, the point (1, 1) gives 2 and
    // 2, and 8 <= 9 is inside; (0.5, 0.5) gives 12.5 and is cut off.
    const double dx = std::max({x + r - px, 0.0, px - (x + w - r)});
    const double dy = std::max({y + r - py, 0.0, py - (y + h - r)});
    return dx * dx + dy * dy <= r * r;
}

// Distance to the segment, not to the endless line: t is the projection onto it, held to 0..1, so
// beyond an end the distance is to that end point. Equal end points take t = 0, which avoids
// dividing by zero.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double vx = bx - ax, vy = by - ay;
    const double length2 = vx * vx + vy * vy;
    double t = length2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / length2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    const double dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Keeps its state across sources: the colours, the paths used and the current picture, which is
// the last of the skins. It holds references to the caller's list and error text, so both must
// outlive it.
class Parser
{
public:
    Parser(std::vector<Skin>& skins, std::string& error)
        : m_skins(skins)
        , m_error(error)
    {
    }

    // Handles one line; blank lines and comments succeed without effect. The number is stored
    // first because Fail puts it into the message.
    bool Line(int number, const std::string& line)
    {
        m_line = number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            return true;
        std::vector<std::string> words;
        if (!Words(line, words))
            return Fail("a quoted word without its closing quote");
        // The line holds at least one character that is not blank, so a successful split always
        // gives a first word.
        const std::string& command = words[0];
        if (command == "colour")
            return NamedColour(words);
        if (command == "texture")
            return Texture(words);
        // Tested before the check for a texture, so a misspelt command is reported as such even at
        // the top of a source.
        if (command != "rect" && command != "ring" && command != "ellipse" && command != "oval" &&
            command != "poly" && command != "stroke")
            return Fail("unknown command \"" + command + "\"");
        // Fill draws on the last skin and would have none to take.
        if (m_skins.empty())
            return Fail("a shape before the first texture line");
        if (command == "rect")
            return Rect(words);
        if (command == "ring")
            return Ring(words);
        if (command == "ellipse" || command == "oval")
            return Ellipse(words, command == "oval");
        return Path(words, command == "stroke");
    }

    // Always returns false, so a caller can report and give up in one return statement. Public
    // because Parse also reports through it once the lines are done.
    bool Fail(const std::string& reason)
    {
        m_error = "line " + std::to_string(m_line) + ": " + reason;
        return false;
    }

private:
    // Words apart by blanks; a word in double quotes may hold blanks.
    static bool Words(const std::string& line, std::vector<std::string>& words)
    {
        size_t at = 0;
        while (true)
        {
            at = line.find_first_not_of(" \t\r", at);
            if (at == std::string::npos)
                return true;
            // A quote opens a quoted word only at the word's start; inside a plain word it is an
            // ordinary character.
            if (line[at] == '"')
            {
                const size_t end = line.find('"', at + 1);
                if (end == std::string::npos)
                    return false;
                words.push_back(line.substr(at + 1, end - at - 1));
                at = end + 1;
                continue;
            }
            const size_t end = line.find_first_of(" \t\r", at);
            words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
            // At the line's end this is npos; the next search from there finds nothing and ends
            // the loop.
            at = end;
        }
    }

    bool NamedColour(const std::vector<std::string>& words)
    {
        Colour colour;
        if (words.size() != 3 || !ParseHexColour(words[2], colour))
            return Fail("colour <name> RRGGBBAA");
        // ColourOf tries hex digits before names, so a name like "00FF00FF" could never be
        // reached, and PaintOf would split a name holding ':' as a gradient.
        if (ParseHexColour(words[1], colour) || words[1].find(':') != std::string::npos)
            return Fail("a colour name may not look like a colour or hold ':'");
        ParseHexColour(words[2], colour);
        // A repeated name takes the new value for later shapes; those already drawn keep their
        // pixels.
        m_colours[words[1]] = colour;
        return true;
    }

    bool Texture(const std::vector<std::string>& words)
    {
        double width = 0, height = 0;
        if (words.size() != 4 || !ParseNumber(words[2], width) || !ParseNumber(words[3], height))
            return Fail("texture <path> <width> <height>");
        // Converting a negative double to unsigned is undefined, so it becomes 0 first, which the
        // next test refuses. Comparing back with the double refuses fractions: 64.5 becomes 64 and
        // differs.
        const unsigned int w = static_cast<unsigned int>(std::max(0.0, width));
        const unsigned int h = static_cast<unsigned int>(std::max(0.0, height));
        if (w != width || h != height || !IsPowerOfTwo(w) || !IsPowerOfTwo(h) || w > kMaxSide || h > kMaxSide)
            return Fail("texture sides must be powers of two up to " + std::to_string(kMaxSide));
        // The set spans all sources, so two of them cannot draw the same path. Paths are compared
        // exactly, case included.
        if (!m_paths.insert(words[1]).second)
            return Fail("texture \"" + words[1] + "\" twice");
        Skin skin;
        skin.path = words[1];
        skin.picture.width = w;
        skin.picture.height = h;
        skin.picture.rgba.assign(size_t(w) * h * 4, 0);
        // From here on this is the picture that shapes draw on; it starts fully transparent.
        m_skins.push_back(skin);
        return true;
    }

    // Callers check the word count first; here the words from "first" on are taken to exist and
    // values to have room for count numbers.
    bool Numbers(const std::vector<std::string>& words, size_t first, size_t count, double* values)
    {
        for (size_t i = 0; i < count; ++i)
        {
            if (!ParseNumber(words[first + i], values[i]))
                return Fail("\"" + words[first + i] + "\" is not a number");
        }
        return true;
    }

    bool ColourOf(const std::string& text, Colour& colour)
    {
        if (ParseHexColour(text, colour))
            return true;
        const auto found = m_colours.find(text);
        if (found == m_colours.end())
            return Fail("unknown colour \"" + text + "\"");
        colour = found->second;
        return true;
    }

    // For "vgrad:FF0000FF:gold" the colons are at 5 and 14, giving "FF0000FF" as the start colour
    // and "gold" as the end. A third colon would stay in the end colour's text, which then matches
    // no colour.
    bool PaintOf(const std::string& text, Paint& paint)
    {
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
        {
            paint.kind = Paint::FLAT;
            return ColourOf(text, paint.from);
        }
        const std::string kind = text.substr(0, colon);
        const size_t second = text.find(':', colon + 1);
        if (second == std::string::npos)
            return Fail("a gradient names two colours: " + kind + ":<from>:<to>");
        if (kind == "vgrad")
            paint.kind = Paint::VERTICAL;
        else if (kind == "hgrad")
            paint.kind = Paint::HORIZONTAL;
        else if (kind == "rgrad")
            paint.kind = Paint::RADIAL;
        else
            return Fail("unknown gradient \"" + kind + "\"");
        return ColourOf(text.substr(colon + 1, second - colon - 1), paint.from) &&
               ColourOf(text.substr(second + 1), paint.to);
    }

    bool Rect(const std::vector<std::string>& words)
    {
        double v[5];
        Paint paint;
        if (words.size() != 7)
            return Fail("rect <x> <y> <w> <h> <radius> <paint>");
        if (!Numbers(words, 1, 5, v) || !PaintOf(words[6], paint))
            return false;
        // A width or height of 0 or less is no error: InRoundedRect then refuses every point and
        // nothing is drawn.
        Fill(Box{v[0], v[1], v[0] + v[2], v[1] + v[3]}, paint,
             [=](double x, double y) { return InRoundedRect(x, y, v[0], v[1], v[2], v[3], v[4]); });
        return true;
    }

    bool Ring(const std::vector<std::string>& words)
    {
        double v[6];
        Paint paint;
        if (words.size() != 8)
            return Fail("ring <x> <y> <w> <h> <radius> <thickness> <paint>");
        if (!Numbers(words, 1, 6, v) || !PaintOf(words[7], paint))
            return false;
        const double t = v[5];
        // The hole is the rectangle moved in by t on each side, with its radius also t smaller, so
        // the band keeps its width round the corners. 20 x 10 with radius 4 and thickness 2 leaves
        // a hole of 16 x 6 with radius 2. Once the hole has no size left, the whole shape is
        // filled.
        Fill(Box{v[0], v[1], v[0] + v[2], v[1] + v[3]}, paint, [=](double x, double y) {
            return InRoundedRect(x, y, v[0], v[1], v[2], v[3], v[4]) &&
                   !InRoundedRect(x, y, v[0] + t, v[1] + t, v[2] - 2 * t, v[3] - 2 * t, v[4] - t);
        });
        return true;
    }

    // "ellipse <cx> <cy> <rx> <ry> <paint>" or its outline "oval ... <thickness> <paint>".
    bool Ellipse(const std::vector<std::string>& words, bool outline)
    {
        // A filled ellipse has no thickness word, so v[4] stays 0 and passes the test for negative
        // values.
        double v[5] = {0, 0, 0, 0, 0};
        const size_t count = outline ? 5 : 4;
        Paint paint;
        if (words.size() != count + 2)
            return Fail(outline ? "oval <cx> <cy> <rx> <ry> <thickness> <paint>" : "ellipse <cx> <cy> <rx> <ry> <paint>");
        if (!Numbers(words, 1, count, v) || !PaintOf(words[count + 1], paint))
            return false;
        // The radii are divisors in the inside test.
        if (v[2] <= 0 || v[3] <= 0 || v[4] < 0)
            return Fail("an ellipse's radii must be above 0");
        const double t = v[4];
        Fill(Box{v[0] - v[2], v[1] - v[3], v[0] + v[2], v[1] + v[3]}, paint, [=](double x, double y) {
            const double dx = (x - v[0]) / v[2], dy = (y - v[1]) / v[3];
            if (dx * dx + dy * dy > 1)
                return false;
            // A thickness that reaches the shorter radius leaves no hole. Returning here also
            // keeps the two divisors below above 0.
            if (!outline || t >= std::min(v[2], v[3]))
                return true;
            const double ix = (x - v[0]) / (v[2] - t), iy = (y - v[1]) / (v[3] - t);
            return ix * ix + iy * iy > 1;
        });
        return true;
    }

    // "poly <paint> <points>" or "stroke <width> <paint> <points>".
    bool Path(const std::vector<std::string>& words, bool stroke)
    {
        // Index of the first point word; the paint is the word just before it in both forms.
        const size_t first = stroke ? 3 : 2;
        double width = 0;
        Paint paint;
        if (words.size() < first + (stroke ? 2 : 3))
            return Fail(stroke ? "stroke <width> <paint> and at least two points x,y"
                               : "poly <paint> and at least three points x,y");
        if (stroke && !Numbers(words, 1, 1, &width))
            return false;
        if (stroke && width <= 0)
            return Fail("a stroke's width must be above 0");
        if (!PaintOf(words[first - 1], paint))
            return false;
        std::vector<double> xs, ys;
        for (size_t i = first; i < words.size(); ++i)
        {
            const size_t comma = words[i].find(',');
            double x = 0, y = 0;
            if (comma == std::string::npos || !ParseNumber(words[i].substr(0, comma), x) ||
                !ParseNumber(words[i].substr(comma + 1), y))
                return Fail("\"" + words[i] + "\" is not a point x,y");
            xs.push_back(x);
            ys.push_back(y);
        }
        // The box must grow by half the stroke's width, or Fill would cut the line's outer half
        // off. A gradient therefore spans the widened box too.
        const double pad = stroke ? width / 2 : 0;
        const Box box{*std::min_element(xs.begin(), xs.end()) - pad, *std::min_element(ys.begin(), ys.end()) - pad,
                      *std::max_element(xs.begin(), xs.end()) + pad, *std::max_element(ys.begin(), ys.end()) + pad};
        if (stroke)
        {
            // A sample counts once however many segments it is near, so a translucent stroke does
            // not get denser at its joints. The distance test rounds both ends and joints.
            Fill(box, paint, [=](double x, double y) {
                for (size_t i = 0; i + 1 < xs.size(); ++i)
                {
                    if (SegmentDistance(x, y, xs[i], ys[i], xs[i + 1], ys[i + 1]) <= pad)
                        return true;
                }
                return xs.size() == 1 && SegmentDistance(x, y, xs[0], ys[0], xs[0], ys[0]) <= pad;
            });
            return true;
        }
        // Even-odd rule: each edge crossed to the right of the point flips the answer, so areas a
        // polygon covers twice are holes. j starts at the last point, which closes the outline by
        // itself. Level edges fail the first test, so the division never meets a zero height.
        Fill(box, paint, [=](double x, double y) {
            bool inside = false;
            for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++)
            {
                if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
                    inside = !inside;
            }
            return inside;
        });
        return true;
    }

    // The position is measured against the shape's box; a box without width or height counts as 0
    // along that axis.
    static Colour PaintAt(const Paint& paint, const Box& box, double x, double y)
    {
        const double w = box.right - box.left, h = box.bottom - box.top;
        switch (paint.kind)
        {
        case Paint::VERTICAL:
            return Mix(paint.from, paint.to, h > 0 ? (y - box.top) / h : 0);
        case Paint::HORIZONTAL:
            return Mix(paint.from, paint.to, w > 0 ? (x - box.left) / w : 0);
        case Paint::RADIAL:
        {
            // Distances are in half-widths and half-heights, so 1 is reached at the middle of each
            // side. In a box 100 x 50 from the origin, the point (75, 25) gives 0.5 and 0, halfway
            // between the colours.
            const double dx = w > 0 ? (x - (box.left + w / 2)) / (w / 2) : 0;
            const double dy = h > 0 ? (y - (box.top + h / 2)) / (h / 2) : 0;
            return Mix(paint.from, paint.to, std::sqrt(dx * dx + dy * dy));
        }
        default:
            return paint.from;
        }
    }

    // Blends the shape over the current picture, pixel by pixel inside its box.
    void Fill(const Box& box, const Paint& paint, const Inside& inside)
    {
        ImageForge::Picture& picture = m_skins.back().picture;
        // Clamping to the picture lets shapes hang over its edges. Right and bottom are exclusive;
        // the extra pixel there costs only samples, since a pixel without hits is skipped.
        const int left = std::max(0, static_cast<int>(std::floor(box.left)));
        const int top = std::max(0, static_cast<int>(std::floor(box.top)));
        const int right = std::min(static_cast<int>(picture.width), static_cast<int>(std::ceil(box.right)) + 1);
        const int bottom = std::min(static_cast<int>(picture.height), static_cast<int>(std::ceil(box.bottom)) + 1);
        for (int py = top; py < bottom; ++py)
        {
            for (int px = left; px < right; ++px)
            {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis.
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples) ? 1 : 0;
                }
                if (hits == 0)
                    continue;
                // The colour is taken once, at the pixel's centre; only the alpha follows the
                // coverage. Alpha 0.5 with 8 of 16 hits blends at 0.25.
                const Colour colour = PaintAt(paint, box, px + 0.5, py + 0.5);
                Blend(&picture.rgba[(size_t(py) * picture.width + px) * 4], colour,
                      colour.a * hits / (kSamples * kSamples));
            }
        }
    }

    // Source over destination, straight alpha.
    static void Blend(uint8_t* pixel, const Colour& colour, double alpha)
    {
        const double below = pixel[3] / 255.0;
        const double out = alpha + below * (1 - alpha);
        // Both layers are fully transparent here, and the colour below would be divided by zero.
        if (out <= 0)
            return;
        const double source[3] = {colour.r, colour.g, colour.b};
        for (int c = 0; c < 3; ++c)
        {
            // Dividing by the resulting alpha keeps the stored colour straight. Over an empty
            // pixel "below" is 0 and the source colour comes out unchanged, with no black mixed
            // in. White at alpha 0.5 over opaque black gives 0.5, stored as 128.
            const double mixed = (source[c] * alpha + pixel[c] / 255.0 * below * (1 - alpha)) / out;
            pixel[c] = static_cast<uint8_t>(std::lround(mixed * 255.0));
        }
        pixel[3] = static_cast<uint8_t>(std::lround(out * 255.0));
    }

    // Adding a skin may move the others in memory, so Fill takes its reference to the last one
    // anew for each shape.
    std::vector<Skin>& m_skins;
    std::string& m_error;
    std::map<std::string, Colour> m_colours;
    std::set<std::string> m_paths;
    int m_line = 0;
};
} // namespace

// Starts with an empty list. On failure the list keeps the pictures drawn so far, so the caller
// should use it only after true.
bool Parse(const std::vector<Source>& sources, std::vector<Skin>& skins, std::string& error)
{
    skins.clear();
    Parser parser(skins, error);
    for (const Source& source : sources)
    {
        std::istringstream in(source.text);
        // Line numbers start again with each source, so a message fits the file it names.
        int number = 0;
        for (std::string line; std::getline(in, line);)
        {
            if (!parser.Line(++number, line))
            {
                error = source.name + ": " + error;
                return false;
            }
        }
    }
    // A run of colour lines alone is refused, though each of its lines was accepted.
    if (skins.empty())
        return parser.Fail("no texture line");
    return true;
}

// For a single text; errors on its lines start with "text: ".
bool Parse(const std::string& text, std::vector<Skin>& skins, std::string& error)
{
    return Parse(std::vector<Source>{Source{"text", text}}, skins, error);
}
} // namespace SkinForge
