// xni_startup_values: what "m3d_app.ini" and "xni_app.ini" decide before any window exists
// and the parts of the client read later. Each run keeps its own in its run context.
#pragma once

struct xni_startup_values
{
    int windowed = 0;                       // colour depth 0: the game runs in a window
    unsigned char render_when_inactive = 1; // [App] render_when_inactive
    int stats = 0;                          // [App] stats, the lobby list's statistics switch
    unsigned char direct3d8 = 0;            // the Direct3D 8 renderer was chosen
    int specular = 0;                       // [App] Specular, Alpha and Dither
    int alpha = 0;
    int dither = 0;
    int frame_rate_x = 0; // [Framerate] PositionX and PositionY, kept only
    int frame_rate_y = 0;
    char console_font[200] = {}; // [Ascii] File
    int console_x_offset = -1;   // [Ascii] XOffset, YOffset, XSize, YSize, CharWidth, CharHeight
    int console_y_offset = -1;
    int console_x_size = -1;
    int console_y_size = -1;
    int console_char_width = -1;
    int console_char_height = -1;
    int quality = 16; // 32 when [GRAPHICS] QUALITY is above 0
};
