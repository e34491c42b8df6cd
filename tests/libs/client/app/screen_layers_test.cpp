/*
 * Checks the layers slot by slot. An addition fills the first empty slot, a removal empties a slot
 * without moving the others, drawing passes over the gaps and compaction closes them. The used
 * number includes empty slots, while the count covers polygons only. Drawing goes to a recording
 * renderer, whose log is then counted.
 */
#include "libs/client/app/xni_screen_layers.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
NiPointer<NiScreenPolygon> make_polygon()
{
    // The returned smart pointer takes hold of the new polygon, so no test has to delete it.
    return new NiScreenPolygon;
}

long draws(const RecordingRenderer& renderer)
{
    // Only entries equal to this whole name count; other renderer calls in the log do not disturb
    // the number.
    return std::count(renderer.m_kLog.begin(), renderer.m_kLog.end(), std::string("DrawScreenPolygon"));
}
} // namespace

TEST_CASE("screen layers: a removal empties a slot that the next addition fills")
{
    xni_screen_layers layers;
    // Layer 3 now has five slots, all empty: used is 5 and the count 0.
    layers.reset(5);
    NiPointer<NiScreenPolygon> a = make_polygon(), b = make_polygon(), c = make_polygon(), d = make_polygon();
    CHECK(layers.get_used(3) == 5);
    CHECK(layers.get_count(3) == 0);

    layers.add(3, a);
    layers.add(3, b);
    layers.add(3, c);
    layers.remove(3, b);
    // The slots are now a, empty, c, empty, empty. The used number stays 5 because c did not move
    // down.
    CHECK(layers.get_used(3) == 5);
    CHECK(layers.get_count(3) == 2);
    CHECK(layers.get_at(3, 1) == nullptr);

    layers.add(3, d);
    // Slot 1 is taken before the free slots 3 and 4, so d comes ahead of c in the layer.
    CHECK(layers.get_at(3, 1) == d);
    CHECK(layers.get_at(3, 2) == c);
    CHECK((d->GetChanged() & 1) == 1);
}

TEST_CASE("screen layers: a polygon added twice takes two slots and one removal frees the first")
{
    xni_screen_layers layers;
    layers.reset(5);
    NiPointer<NiScreenPolygon> a = make_polygon();
    layers.add(0, a);
    layers.add(0, a);
    CHECK(layers.get_count(0) == 2);
    layers.remove(0, a);
    CHECK(layers.get_at(0, 0) == nullptr);
    CHECK(layers.get_at(0, 1) == a);
}

TEST_CASE("screen layers: drawing skips empty slots and compaction shrinks to the polygons")
{
    xni_screen_layers layers;
    // Capacity 1 at construction: additions grow the layer one by one.
    NiPointer<NiScreenPolygon> a = make_polygon(), b = make_polygon(), c = make_polygon();
    layers.add(7, a);
    layers.add(7, b);
    layers.add(7, c);
    layers.remove(7, b);

    RecordingRenderer renderer;
    CHECK(layers.draw(7, &renderer));
    CHECK(draws(renderer) == 2);

    CHECK(layers.compact(7));
    // From a, empty, c only a and c remain, in their old order, and the capacity falls to 2 with
    // them.
    CHECK(layers.get_capacity(7) == 2);
    CHECK(layers.get_used(7) == 2);
    CHECK(layers.get_at(7, 0) == a);
    CHECK(layers.get_at(7, 1) == c);
}

TEST_CASE("screen layers: invalid layers and missing polygons or renderer are refused")
{
    xni_screen_layers layers;
    NiPointer<NiScreenPolygon> a = make_polygon();
    RecordingRenderer renderer;
    // One number below the first layer, 0, and one above the highest layer used in these tests,
    // 18.
    for (int layer : {-1, 20})
    {
        CAPTURE(layer);
        CHECK_FALSE(layers.add(layer, a));
        CHECK_FALSE(layers.remove(layer, a));
        CHECK_FALSE(layers.draw(layer, &renderer));
        CHECK_FALSE(layers.compact(layer));
    }
    CHECK_FALSE(layers.add(0, nullptr));
    CHECK_FALSE(layers.draw(0, nullptr));
    // A polygon that is not in the layer is no error.
    CHECK(layers.remove(0, a));
}

TEST_CASE("screen layers: a reset keeps polygons already there and takes them out everywhere on request")
{
    xni_screen_layers layers;
    NiPointer<NiScreenPolygon> console = make_polygon();
    layers.add(18, console);
    layers.add(2, console);
    // Layer 18 has to grow from one slot to five while the console stays in slot 0.
    layers.reset(5);
    CHECK(layers.get_capacity(18) == 5);
    CHECK(layers.get_used(18) == 5);
    CHECK(layers.get_at(18, 0) == console);

    // One call clears both layers; a plain remove takes a single layer number.
    layers.remove_everywhere(console);
    CHECK(layers.get_count(18) == 0);
    CHECK(layers.get_count(2) == 0);
}
