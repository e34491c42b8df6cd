// The start-up screen drawn on a real device: its picture over the whole screen and the
// progress bar in front of it, whose fill grows with the elapsed time.
#include "libs/client/app/m3d_startup_screen.h"
#include "libs/client/startup/xni_run_context.h"
#include "tests/libs/client/app/win32/drawn_client.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
float g_seconds = 0.0f;

float startup_clock()
{
    return g_seconds;
}

// The bar's frame at full alpha, and its fill tinting the white and black of its texture.
bool is_frame(const Dx8Pixel& p)
{
    return SameColour(p, 51, 51, 51);
}
bool is_white_fill(const Dx8Pixel& p)
{
    return SameColour(p, 204, 204, 77);
}
bool is_black(const Dx8Pixel& p)
{
    return SameColour(p, 0, 0, 0);
}

int g_exit_code = -1;

void record_exit(int code)
{
    g_exit_code = code;
}
} // namespace

TEST_CASE("drawn start-up screen: the picture fills the screen, the bar's fill grows with the elapsed time")
{
    ClientScreen screen;
    DrawnClientApp app(screen);
    // Quadrants: red, green over blue, magenta.
    WriteClientPicture("Data/Game/Graphics/front.tga", "colour r FF0000FF\ncolour g 00FF00FF\n"
                                                       "colour b 0000FFFF\ncolour m FF00FFFF\n"
                                                       "scale 64\nrrgg\nrrgg\nbbmm\nbbmm\n");
    // The fill's texture: white on the left, black on the right.
    WriteClientPicture("Data/Game/Graphics/progress.tga",
                       "colour w FFFFFFFF\ncolour k 000000FF\nscale 8\nwk\n");
    xni_run_context run;
    app.set_run_context(&run);

    struct layout
    {
        int windowed;
        int top; // of the 400 x 20 bar at x 312
    };
    for (const layout l : {layout{1, 640}, layout{0, 655}})
    {
        CAPTURE(l.windowed);
        run.startup.windowed = l.windowed;
        std::remove("m3d_app.ini"); // the expected length is then 20 s
        m3d_startup_screen startup;
        startup.set_clock(&startup_clock);
        g_seconds = 100.0f;
        REQUIRE(startup.run(app, app.get_services()) == 0);
        REQUIRE(startup.get_duration() == 20);

        struct step
        {
            float elapsed;
            int fill; // 400 x elapsed / 20 - 4 for the frame, never below 0
        };
        for (const step s : {step{0.0f, 0}, step{5.0f, 96}, step{10.0f, 196}, step{20.0f, 396}})
        {
            CAPTURE(s.elapsed);
            g_seconds = 100.0f + s.elapsed;
            REQUIRE(startup.step() == 0); // draws and presents the frame
            app.draw_unshown();           // the same frame again, to be read
            const std::vector<Dx8Pixel> row = screen.Read(300, l.top + 10, 730, l.top + 11);
            const auto at = [&](int x) { return row[static_cast<size_t>(x - 300)]; };
            // The picture beside the bar, the frame's two pixels inside its edges.
            CHECK_MESSAGE(SameColour(at(311), 0, 0, 255), Describe(at(311)));
            CHECK_MESSAGE(SameColour(at(712), 255, 0, 255), Describe(at(712)));
            for (int x : {312, 313, 710, 711})
                CHECK_MESSAGE(is_frame(at(x)), x, ": ", Describe(at(x)));
            // The fill from x 314, as wide as the formula says, then the frame again.
            int fill = 0;
            while (314 + fill < 712 && !is_frame(at(314 + fill)))
                ++fill;
            CHECK(fill == s.fill);
            for (int x = 314 + fill; x < 712; ++x)
                if (!is_frame(at(x)))
                {
                    FAIL_CHECK("not the frame at ", x, ": ", Describe(at(x)));
                    break;
                }
            // The texture is cut with the fill, not squeezed: up to half the range only its
            // white half shows; a full bar shows the black half on its right.
            // (The texture repeats: its first and last texels blend at the fill's ends.)
            if (s.fill > 0 && s.fill < 396)
                for (const int x : {314 + s.fill / 2, 314 + s.fill * 3 / 4})
                    CHECK_MESSAGE(is_white_fill(at(x)), x, ": ", Describe(at(x)));
            if (s.fill == 396)
            {
                CHECK_MESSAGE(is_white_fill(at(314 + 99)), Describe(at(314 + 99)));
                CHECK_MESSAGE(is_black(at(314 + 297)), Describe(at(314 + 297)));
            }
            // Above and below: the picture, the frame, then the fill two pixels in.
            const Dx8Pixel above = screen.pixel(400, l.top - 1);
            const Dx8Pixel frame = screen.pixel(400, l.top + 1);
            const Dx8Pixel inside = screen.pixel(400, l.top + 17);
            const Dx8Pixel below = screen.pixel(400, l.top + 20);
            app.show();
            CHECK_MESSAGE(SameColour(above, 0, 0, 255), Describe(above));
            CHECK_MESSAGE(is_frame(frame), Describe(frame));
            CHECK_MESSAGE((s.fill > 0 ? is_white_fill(inside) : is_frame(inside)), Describe(inside));
            CHECK_MESSAGE(SameColour(below, 0, 0, 255), Describe(below));
        }

        // The picture is stretched over the whole screen.
        app.draw_unshown();
        struct spot
        {
            int x, y, r, g, b;
        };
        for (const spot p :
             {spot{2, 2, 255, 0, 0}, spot{1021, 2, 0, 255, 0}, spot{2, 765, 0, 0, 255},
              spot{1021, 765, 255, 0, 255}, spot{500, 370, 255, 0, 0}, spot{524, 370, 0, 255, 0},
              spot{500, 398, 0, 0, 255}, spot{524, 398, 255, 0, 255}})
        {
            const Dx8Pixel pixel = screen.pixel(p.x, p.y);
            CHECK_MESSAGE(SameColour(pixel, p.r, p.g, p.b), p.x, ",", p.y, ": ", Describe(pixel));
        }
        // Its very corners are covered too (their colours blend with the opposite edge's).
        const Dx8Pixel first = screen.pixel(0, 0);
        const Dx8Pixel last = screen.pixel(1023, 767);
        app.show();
        CHECK_MESSAGE(first.sum() >= 200, Describe(first));
        CHECK_MESSAGE(last.sum() >= 200, Describe(last));

        // The end of the start-up takes picture and bar off the screen.
        CHECK(startup.finish() == 1);
        app.draw_unshown();
        const Dx8Pixel picture = screen.pixel(256, 192);
        const Dx8Pixel bar = screen.pixel(400, l.top + 10);
        app.show();
        CHECK_MESSAGE(is_black(picture), Describe(picture));
        CHECK_MESSAGE(is_black(bar), Describe(bar));
    }
    app.set_run_context(nullptr);
}

TEST_CASE("drawn start-up screen: the application answers no replacement pictures; a refused bar value ends "
          "the process with exit code 1")
{
    ClientScreen screen;
    DrawnClientApp app(screen);
    // Until the match presentation exists its screen-texture settings have no replacement.
    REQUIRE(app.get_services().screen_texture_lookup);
    for (const char* key : {"Startup", "Background", "Logo", "lrm_Logo", "Shutdown"})
    {
        CAPTURE(key);
        std::string name = "kept.tga";
        CHECK_FALSE(app.get_services().screen_texture_lookup(key, name));
        CHECK(name == "kept.tga");
    }

    std::remove("m3d_app.ini");
    m3d_startup_screen startup;
    startup.set_clock(&startup_clock);
    startup.set_process_end(&record_exit);
    g_seconds = 50.0f;
    REQUIRE(startup.run(app, app.get_services()) == 0);
    CHECK(startup.get_names().startup == "front.tga");
    g_exit_code = -1;
    g_seconds = 60.0f;
    CHECK(startup.step() == 0);
    CHECK(g_exit_code == -1);

    // A clock that went back gives the bar a value below its range.
    g_seconds = 49.0f;
    startup.step();
    CHECK(g_exit_code == 1);
    // The error log is the second instance's when another application of this program came first.
    std::string logged;
    for (const char* file : {"xni_error.txt", "xni_error2.txt"})
    {
        std::ifstream in(file);
        logged.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CHECK(logged.find("error : could not initialize the game state") != std::string::npos);
    startup.finish();
}
