/*
 * Gives callers a screen to draw on even when none was supplied. Both lookup functions end in the
 * same process-wide object, whose layers keep nothing, so callers get a usable reference and need
 * no null check of their own.
 */
#include "libs/client/engines/screen/xni_screen.h"

#include "libs/client/engines/xni_services.h"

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
} // namespace

xni_screen& xni_stand_in_screen()
{
    // Process-wide: the stand-in holds nothing and never changes, so one serves every caller.
    static xni_default_screen screen;
    return screen;
}

xni_screen& xni_screen_or_stand_in(xni_screen* screen)
{
    return screen ? *screen : xni_stand_in_screen();
}

xni_screen& xni_screen_of(const xni_services* services)
{
    return xni_screen_or_stand_in(services ? services->screen : nullptr);
}
