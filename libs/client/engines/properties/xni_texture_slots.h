// xni_texture_slots: property objects a caller shares between the decals it makes. A decal
// given a record with a slot filled adopts that object instead of making its own.
#pragma once

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"

struct xni_texture_slots
{
    NiPointer<NiAlphaProperty> m_alpha;
    NiPointer<NiVertexColorProperty> m_vertex_color;
    NiPointer<NiTexturingProperty> m_texturing;
    NiPointer<NiPropertyState> m_state;
    unsigned char m_share = 0;
    unsigned char m_spare = 0;

    ~xni_texture_slots()
    {
        m_state = nullptr;
        m_texturing = nullptr;
        m_vertex_color = nullptr;
        m_alpha = nullptr;
    }
};
