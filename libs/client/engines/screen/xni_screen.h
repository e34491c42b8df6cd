// xni_screen: what the 2D layer needs of the application's screen: its size and colour depth
// and its screen layers, into which decals put their polygons. The application installs its
// screen with xni_set_screen; until then a 640 x 480 screen at 32 bits without layers serves.
#pragma once

class NiScreenPolygon;

class xni_screen
{
public:
    virtual ~xni_screen() = default;

    virtual int get_width() const = 0;
    virtual int get_height() const = 0;
    virtual int get_color_depth() const = 0;
    // layer 0..19; adding sets the polygon's vertex change flag.
    virtual void add_to_layer(int layer, NiScreenPolygon* polygon) = 0;
    // Takes the polygon out of every layer that holds it.
    virtual void remove_from_layers(NiScreenPolygon* polygon) = 0;
};

void xni_set_screen(xni_screen* screen);
xni_screen& xni_get_screen();
