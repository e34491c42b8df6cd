#include "libs/client/engines/screen/xni_screen.h"

namespace
{
class xni_default_screen : public xni_screen
{
public:
    int get_width() const override { return 640; }
    int get_height() const override { return 480; }
    int get_color_depth() const override { return 32; }
    void add_to_layer(int, NiScreenPolygon*) override {}
    void remove_from_layers(NiScreenPolygon*) override {}
};

xni_default_screen g_default_screen;
xni_screen* g_screen = nullptr;
} // namespace

void xni_set_screen(xni_screen* screen)
{
    g_screen = screen;
}

xni_screen& xni_get_screen()
{
    return g_screen ? *g_screen : g_default_screen;
}
