// What the menus' tests share: a screen of a given size with the design factors for it, a
// renderer that records draws and gives picture files the size their name carries
// ("frame_64x32.tga" is 64 x 32 texels, a ".tga" without one is missing), the texture pool, a forge-made font of 10-pixel
// advances named "Font12b1s" in a settings manager with a small language table, a clock
// the test turns, and our readable test scripts written scrambled as the game keeps them.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include <string>

class SizingRenderer : public RecordingRenderer
{
public:
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override;
    int DrawCount() const;
};

class MenuFixture
{
public:
    // The font's glyphs: 'A'..'Z', 'a'..'z', '0'..'9', ' ', '*', '.': advance 10, 8 pixels
    // wide, 16 high; 'H' is drawn 2 pixels to the right.
    MenuFixture(int width = 1024, int height = 768);
    ~MenuFixture();

    // The test script tests/.../Menus/scripts/<name> written scrambled into the work folder.
    static void WriteScript(const std::string& name);
    // Scrambles a text into a file of the work folder.
    static void WriteScrambled(const std::string& file, const std::string& text);
    // Loads a script into the window (initialised for the design screen, with the fixture's
    // services, first).
    bool Load(c_ctrl_window& window, const std::string& file);
    // Moves the clock on by some milliseconds.
    static void Advance(int ms);
    // The error log's text since the last call.
    static std::string TakeErrors();

    RecordingScreen screen;
    NiPointer<SizingRenderer> renderer;
    c_xni_texture_pool pool;
    // The test clock, the screen and the pool; hand them to each window the test builds itself.
    xni_services services;
    // The design scale of the screen (and the sound face a test installs), as the menu
    // manager gives it; Load hands it on, a window the test builds itself needs it handed.
    ctrl_context context;
    c_xni_font font;
    c_settings_manager settings;
};

// A window that records what reaches it.
class RecordingWindow : public c_ctrl_window
{
public:
    std::vector<std::string> events;
    std::vector<c_control*> notified;
    int modal_result = -100;

    void on_notify(c_control* control) override
    {
        if (control != this) // the window's own end of a transition
            notified.push_back(control);
    }
    void on_click(c_control* control) override;
    void on_change(c_control*) override { events.push_back("change"); }
    void on_show() override
    {
        events.push_back("show");
        c_ctrl_window::on_show();
    }
    void on_hide() override
    {
        events.push_back("hide");
        c_ctrl_window::on_hide();
    }
    void on_opened() override { events.push_back("opened"); }
    void on_closed() override { events.push_back("closed"); }
    void on_modal_result(int code) override
    {
        modal_result = code;
        events.push_back("modal " + std::to_string(code));
    }
};

// The clock the fixture's services give, in milliseconds.
float TestClockMs();

// Any state object: the windows only keep the pointer.
c_m3d_state* TestState();
