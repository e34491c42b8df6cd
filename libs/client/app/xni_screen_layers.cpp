/*
 * Holds screen polygons in sparse arrays, one per layer, and draws a layer in slot order. Slots
 * are counted pointers, so a polygon lives at least as long as a slot holds it. Removal leaves
 * gaps that add fills again, compact closes them, and reset compacts before it widens the array.
 * Three sizes must be kept apart: the allocated slots, the used length with its gaps, and the
 * count of polygons.
 */
#include "libs/client/app/xni_screen_layers.h"

#include "libs/engine/core/render/NiRenderer.h"

namespace
{
// Bit 0 of a screen polygon's change flags: its vertices are to be sent again.
const unsigned short VERTEX_CHANGED = 1;
} // namespace

xni_screen_layers::xni_screen_layers()
{
    // Built with capacity 1 and grow-by 1 each (the array's defaults).
}

void xni_screen_layers::reset(unsigned int capacity)
{
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
    {
        // Polygons already there (the console's background) keep their place at the front.
        compact(layer);
        auto& slots = m_layers[layer];
        // Never below the polygons already held: 3 polygons and a capacity of 2 give a size of 3.
        const unsigned int size = slots.GetEffectiveSize() > capacity ? slots.GetEffectiveSize() : capacity;
        slots.SetCapacity(size);
        slots.SetGrowBy(capacity ? capacity : 1);
        // Storing null in the last slot stretches the used length without adding a polygon: with
        // size 8 and 2 polygons, slots 2 to 7 wait for add.
        if (size && slots.GetSize() < size)
            slots.StoreAt(size - 1, nullptr);
    }
}

// A polygon already in the layer is not looked for, so adding it twice takes two slots.
bool xni_screen_layers::add(int layer, NiScreenPolygon* polygon)
{
    if (!is_layer(layer) || !polygon)
        return false;
    m_layers[layer].AddFirstEmpty(polygon);
    polygon->SetChanged(static_cast<unsigned short>(polygon->GetChanged() | VERTEX_CHANGED));
    return true;
}

bool xni_screen_layers::remove(int layer, NiScreenPolygon* polygon)
{
    if (!is_layer(layer) || !polygon)
        return false;
    auto& slots = m_layers[layer];
    for (unsigned int i = 0; i < slots.GetSize(); ++i)
    {
        if (slots.GetAt(i) == polygon)
        {
            slots.StoreAt(i, nullptr); // the used length stays
            break;
        }
    }
    // Also reached when no slot held the polygon: true only says that the arguments were valid.
    return true;
}

// Emptying a slot may destroy the polygon, so from then on the pointer is only compared, never
// followed.
void xni_screen_layers::remove_everywhere(NiScreenPolygon* polygon)
{
    if (!polygon)
        return;
    for (auto& slots : m_layers)
        for (unsigned int i = 0; i < slots.GetSize(); ++i)
            if (slots.GetAt(i) == polygon)
                slots.StoreAt(i, nullptr);
}

bool xni_screen_layers::draw(int layer, NiRenderer* renderer) const
{
    if (!is_layer(layer) || !renderer)
        return false;
    const auto& slots = m_layers[layer];
    // The used length is read anew each turn, so a polygon appended during a draw is still drawn
    // in this pass.
    for (unsigned int i = 0; i < slots.GetSize(); ++i)
    {
        // A reference while drawing: a polygon's draw may not take the last one away.
        NiPointer<NiScreenPolygon> polygon = slots.GetAt(i);
        if (polygon)
            polygon->Draw(renderer);
    }
    return true;
}

bool xni_screen_layers::compact(int layer)
{
    if (!is_layer(layer))
        return false;
    auto& slots = m_layers[layer];
    const unsigned int count = slots.GetEffectiveSize();
    if (count == slots.GetSize() && count == slots.GetAllocatedSize())
        return true;
    unsigned int next = 0;
    for (unsigned int i = 0; i < slots.GetSize(); ++i)
    {
        // This reference keeps the polygon alive between leaving slot i and entering slot next.
        NiPointer<NiScreenPolygon> polygon = slots.GetAt(i);
        if (!polygon)
            continue;
        // With A, empty, B, the polygon B moves from slot 2 to slot 1 and next ends at 2, the new
        // capacity.
        if (i != next)
        {
            slots.StoreAt(i, nullptr);
            slots.StoreAt(next, polygon);
        }
        ++next;
    }
    slots.SetCapacity(count);
    return true;
}

unsigned int xni_screen_layers::get_capacity(int layer) const
{
    return is_layer(layer) ? m_layers[layer].GetAllocatedSize() : 0;
}

unsigned int xni_screen_layers::get_used(int layer) const
{
    return is_layer(layer) ? m_layers[layer].GetSize() : 0;
}

unsigned int xni_screen_layers::get_count(int layer) const
{
    return is_layer(layer) ? m_layers[layer].GetEffectiveSize() : 0;
}

NiScreenPolygon* xni_screen_layers::get_at(int layer, unsigned int slot) const
{
    // The limit is the used length, so a slot in range can still be empty and give null.
    if (!is_layer(layer) || slot >= m_layers[layer].GetSize())
        return nullptr;
    return m_layers[layer].GetAt(slot);
}
