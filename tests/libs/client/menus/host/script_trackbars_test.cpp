// Every track bar of the menus' scripts leaves room for its lit segments inside its frame, at
// the design size and at 800 x 600: a bar no taller than its two borders shows an empty frame
// whatever value it is given.
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
struct BarChecker
{
    std::string script;
    int bars = 0;

    // The lit height in pixels of a bar of the given design height and frame border, with the
    // screen scaled by (x_scale, y_scale) as the toolkit scales it.
    static int lit_height(int height, int border, float x_scale, float y_scale)
    {
        const int pixels = static_cast<int>(static_cast<float>(height) * y_scale);
        const int frame = std::max(1, static_cast<int>(static_cast<float>(border) * x_scale));
        return pixels - 2 * frame - 2;
    }

    void walk(const QNVMLElement& element)
    {
        if (element.Name() == "control" && element.AttributeValue("type", QNVString()) == "trackbar")
            check_bar(element);
        for (int i = 0; i < element.ChildCount(); ++i)
            walk(*element.Child(i));
    }

    void check_bar(const QNVMLElement& bar)
    {
        ++bars;
        const QNVMLElement* texture = bar.FindChild("texture");
        const int border = texture ? texture->AttributeInt("bordersize", 6) : 0;
        const int height = bar.AttributeInt("height", 0);
        CAPTURE(script);
        CAPTURE(bar.AttributeInt("id", -1));
        CAPTURE(bar.AttributeInt("left", -1));
        CAPTURE(bar.AttributeInt("top", -1));
        CHECK(lit_height(height, border, 1.0f, 1.0f) >= 2);
        CHECK(lit_height(height, border, 800.0f / 1024.0f, 600.0f / 768.0f) >= 1);
    }
};
} // namespace

TEST_CASE("menu scripts: every track bar has room for its lit segments")
{
    const std::filesystem::path folder = std::filesystem::path(KV_DATA_SOURCE_DIR) / "menus";
    int bars = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".cml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QNVMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        stream.Seek(0);
        QNVMLRoot root;
        REQUIRE_MESSAGE(root.LoadFromStream(&stream), entry.path().string(), ": ", root.ErrorText().c_str());
        BarChecker checker{entry.path().filename().string()};
        checker.walk(*root.Root());
        bars += checker.bars;
    }
    // The club's and lobby's screens carry dozens of bars: the scripts were found and read.
    CHECK(bars > 20);
}
