// xni_screen_layers: the application's 20 layers of screen polygons (the 2D overlays). A
// layer keeps its slots when a polygon leaves (the slot is only emptied) and fills the first
// empty slot on the next addition, so overlays come and go without moving the others;
// compaction is explicit. Layers are drawn from 19 down to 0, so layer 0 lies on top.
#pragma once

#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"

class NiRenderer;

class xni_screen_layers
{
public:
    static const int LAYER_COUNT = 20;

    xni_screen_layers();

    static bool is_layer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

    // Every layer gets that capacity and grow-by step with its slots empty (used length =
    // capacity); polygons held before move to the front and stay.
    void reset(unsigned int capacity);
    // Into the first empty slot below the used length, else appended; sets the polygon's
    // vertex change flag. False for an invalid layer or no polygon.
    bool add(int layer, NiScreenPolygon* polygon);
    // Empties the first slot holding the polygon; false for an invalid layer or no polygon.
    bool remove(int layer, NiScreenPolygon* polygon);
    // Takes the polygon out of every slot of every layer.
    void remove_everywhere(NiScreenPolygon* polygon);
    // Draws the layer's non-empty slots in slot order; false for an invalid layer or no
    // renderer.
    bool draw(int layer, NiRenderer* renderer) const;
    // Moves the polygons to the front in their order and shrinks the array to them.
    bool compact(int layer);

    unsigned int get_capacity(int layer) const;
    unsigned int get_used(int layer) const;
    unsigned int get_count(int layer) const;
    NiScreenPolygon* get_at(int layer, unsigned int slot) const;

private:
    NiTArray<NiPointer<NiScreenPolygon>> m_layers[LAYER_COUNT];
};
