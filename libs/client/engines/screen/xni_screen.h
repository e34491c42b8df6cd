// xni_screen: what the 2D layer needs of the application's screen: its size and colour depth
// and its screen layers, into which decals put their polygons. The application hands its
// screen down in its services (xni_services::screen); an object given none draws on the
// stand-in, a 640 x 480 screen at 32 bits without layers.
#pragma once

class NiScreenPolygon;
struct xni_services;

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

// The stand-in screen: 640 x 480 at 32 bits, its layers keep nothing.
xni_screen& xni_stand_in_screen();
// The screen given, else the stand-in.
xni_screen& xni_screen_or_stand_in(xni_screen* screen);
// The services' screen, else the stand-in.
xni_screen& xni_screen_of(const xni_services* services);
