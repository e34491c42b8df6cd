// The device calls a renderer made, counted by kind by the pass-through device faces of the
// render benchmark.
#pragma once

struct DeviceCallCounts
{
    unsigned long long m_ullDraws = 0;
    unsigned long long m_ullRenderStates = 0;
    unsigned long long m_ullTextureStates = 0; // texture-stage states and texture binds
    unsigned long long m_ullMaterials = 0;
    unsigned long long m_ullLights = 0;  // light records and switches
    unsigned long long m_ullStreams = 0; // vertex formats or shaders, vertex streams and index lists
    unsigned long long m_ullTransforms = 0;

    // Every state change, transforms left out.
    unsigned long long StateChanges() const
    {
        return m_ullRenderStates + m_ullTextureStates + m_ullMaterials + m_ullLights + m_ullStreams;
    }
};
