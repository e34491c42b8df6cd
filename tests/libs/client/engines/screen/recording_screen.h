// A screen of fixed size for the 2D layer's tests: it keeps its screen layers as lists of
// polygons, offers services that hand it down (`services`, the screen alone; a test adds what
// else it needs), and draws its layers in order through a renderer as the application does
// each frame.
#pragma once

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/render/NiRenderer.h"

#include <algorithm>
#include <vector>

class RecordingScreen : public xni_screen
{
public:
    enum
    {
        LAYERS = 20
    };

    RecordingScreen(int width = 640, int height = 480, int depth = 32)
        : m_width(width)
        , m_height(height)
        , m_depth(depth)
        , m_layers(LAYERS)
    {
        NiEngineStartup();
        services.screen = this;
    }
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;

    int get_width() const override { return m_width; }
    int get_height() const override { return m_height; }
    int get_color_depth() const override { return m_depth; }
    void add_to_layer(int layer, NiScreenPolygon* polygon) override
    {
        if (layer < 0 || layer >= LAYERS || !polygon)
            return;
        polygon->SetChanged(static_cast<unsigned short>(polygon->GetChanged() | 1));
        m_layers[static_cast<size_t>(layer)].push_back(polygon);
    }
    void remove_from_layers(NiScreenPolygon* polygon) override
    {
        for (std::vector<NiPointer<NiScreenPolygon>>& layer : m_layers)
            layer.erase(std::remove(layer.begin(), layer.end(), polygon), layer.end());
    }

    // The layer holding the polygon, -1 for none.
    int layer_of(const NiScreenPolygon* polygon) const
    {
        for (size_t i = 0; i < m_layers.size(); ++i)
            for (const NiPointer<NiScreenPolygon>& held : m_layers[i])
                if (held == polygon)
                    return static_cast<int>(i);
        return -1;
    }
    size_t polygon_count() const
    {
        size_t count = 0;
        for (const std::vector<NiPointer<NiScreenPolygon>>& layer : m_layers)
            count += layer.size();
        return count;
    }
    // Layer 0 first, each layer's polygons in the order they came.
    void draw(NiRenderer* renderer)
    {
        for (std::vector<NiPointer<NiScreenPolygon>>& layer : m_layers)
            for (NiPointer<NiScreenPolygon>& polygon : layer)
                polygon->Draw(renderer);
    }

    // Services with this screen.
    xni_services services;

private:
    int m_width;
    int m_height;
    int m_depth;
    std::vector<std::vector<NiPointer<NiScreenPolygon>>> m_layers;
};
