#include <doctest/doctest.h>

#include "tests/libs/launcher/LauncherTestSupport.h"

#include "libs/launcher/pages/TFormUpdateMain.h"
#include "libs/launcher/pages/TFormUpdateResult.h"

#include "tests/peers/peer_server.h"
#include "libs/update/UpdateProtocol.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST_SUITE("launcher")
{
    namespace
    {
    // Captures the main window once it is drawn and saves it as
    // screenshots/<name>.bmp in the test program's working folder; the page must be
    // drawn (not one flat colour).
    void CheckScreenshot(const std::filesystem::path& aFolder, const char* aName)
    {
        TPixelCapture capture;
        // Text, buttons and panels: far more than a handful of colours.
        CHECK(PumpUntil([&] { return capture.Capture(FormMain) && capture.DistinctColours(64) >= 8; }, 5000));
        CHECK(capture.Width() == 360);
        CHECK(capture.Height() == FormMain->ClientHeight());
        CHECK_FALSE(capture.IsBlank());
        std::filesystem::create_directories(aFolder);
        CHECK(capture.SaveToBitmapFile((aFolder / (std::string(aName) + ".bmp")).string()));
    }

    // The banner picture the build places beside the test programs, as beside the game's.
    std::string BuiltBanner()
    {
        std::ifstream in(Application->ExeFolder() + "banner.bmp", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool PageReached()
    {
        return FormMain->Page() == TFormMain::kStartPage ||
               FormUpdateMain->Page() == TFormUpdateMain::kResultPage;
    }
    }

    TEST_CASE("screenshots of the start page and of an error view are drawn")
    {
        const std::filesystem::path shots = std::filesystem::absolute("screenshots");
        {
            LauncherTestFolder folder("shot_start");
            peer_script script;
            script.on(kUpdateCheckMessage, {peer_step::frame(kUpdateCheckMessage, "error=0;list=;")});
            peer_server server(script);
            int port = server.start_in_range(47700, 40);
            REQUIRE(port != 0);
            folder.Write("m3d_app.ini", UpdateIni(port));
            const std::string banner = BuiltBanner();
            REQUIRE(banner.size() == 54 + 40 * 40 * 3); // 40 x 40, 24 bits, no palette
            folder.Write("banner.bmp", banner);
            LauncherSession session;
            REQUIRE(FormMain->Image1->HasPicture());
            session.Show();
            REQUIRE(PumpUntil(PageReached, 15000));
            REQUIRE(FormMain->Page() == TFormMain::kStartPage);
            CheckScreenshot(shots, "start_page");
            // The banner at (8, 8): the pitch-green band and the white letters of the name.
            TPixelCapture capture;
            REQUIRE(capture.Capture(FormMain));
            CHECK(capture.Pixel(8 + 0, 8 + 10) == 0x2E8B3A);
            CHECK(capture.Pixel(8 + 39, 8 + 10) == 0x277A33);
            CHECK(capture.Pixel(8 + 8, 8 + 11) == 0xFFFFFF);
        }
        {
            LauncherTestFolder folder("shot_error");
            // Nothing listens on the port: the connection is refused.
            peer_server probe{peer_script()};
            int port = probe.start_in_range(47750, 40);
            REQUIRE(port != 0);
            probe.stop();
            folder.Write("m3d_app.ini", UpdateIni(port, "", "[SettingsDialog]\r\nInfo=0\r\n"));
            LauncherSession session;
            // Without the picture beside the launcher the banner stays white.
            CHECK_FALSE(FormMain->Image1->HasPicture());
            session.Show();
            REQUIRE(PumpUntil(PageReached, 15000));
            REQUIRE(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
            CheckScreenshot(shots, "error_view");
        }
    }
}
