/*
 * Runs the Direct3D 7 device dialog against a fake DirectX 7 system, once by calling its
 * selections directly, then through CreateDirect3D7Renderer with a function playing the user.
 * FakeDX7Scope supplies the drivers and keeps a record of calls as text, from which the creation
 * cases read the display mode and z-buffer depth that the choices led to. Changes to the fake are
 * made before anything enumerates or creates from it. The count of dialogs shown tells a skipped
 * dialog from a confirmed or repeated one.
 */
#include "libs/engine/app/NiDX7DeviceDialog.h"
#include "libs/engine/app/NiRendererCreation.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "tests/libs/engine/app/dialog_user.h"
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Made-up handles, distinct and not null; no real window stands behind them.
void* const kMainWindow = reinterpret_cast<void*>(0x100);
void* const kRenderWindow = reinterpret_cast<void*>(0x200);

typedef DialogUser<NiDX7DeviceDialog> UserScope;

// Passes 0 as the bits per pixel, since a set depth would skip the dialog.
NiPointer<NiRenderer> CreateWithDialog(bool bStencil, bool& bFullscreen)
{
    bool bHardware = true;
    return CreateDirect3D7Renderer(kMainWindow, kRenderWindow, true, 0, 640, 480, bStencil, true, bHardware,
                                   bFullscreen, 16);
}
} // namespace

TEST_CASE("Direct3D 7 device dialog: drivers for the mode, their resolutions, the z-buffer box clear")
{
    FakeDX7Scope kScope;
    // A second display's devices cannot render to a window.
    FakeDriver7 kSecond = kScope.m_kSystem.m_kDrivers[0];
    // The copy starts out identical to the first driver, so its primary mark, GUID and description
    // are changed to make it a separate display.
    kSecond.m_bPrimary = false;
    kSecond.m_kGuid.Data1 = 7;
    kSecond.m_kDescription = "Second Display";
    // Keeps only the first device, the HAL, so this display adds a single entry to the full-screen
    // list.
    kSecond.m_kDevices.resize(1);
    kScope.m_kSystem.m_kDrivers.push_back(kSecond);
    NiDX7DeviceDialog kDialog(NiDX7Renderer::EnumerateDevices());
    kDialog.Open();
    CHECK(std::string(kDialog.GetTitle()) == "Select DX7 Display Device");
    CHECK(Texts(kDialog.GetModes()) == std::vector<std::string>{"Windowed", "Fullscreen"});
    const std::vector<std::string> kWindowed = {"Test HAL on Test Display", "Test RGB on Test Display"};
    CHECK(Texts(kDialog.GetAdapters()) == kWindowed);
    // Enumerating again must hand back the same driver objects, as this compares pointers.
    CHECK(kDialog.GetDriver() == NiDX7Renderer::EnumerateDevices()[0]);
    CHECK(kDialog.GetResolutions().empty());
    CHECK_FALSE(kDialog.GetZBuffer());

    kDialog.SelectMode(1);
    CHECK(Texts(kDialog.GetAdapters()) == std::vector<std::string>{"Test HAL on Test Display",
                                                                   "Test RGB on Test Display",
                                                                   "Test HAL on Second Display"});
    // The device renders 16 and 32 bits: the 24-bit mode is not its.
    CHECK(Texts(kDialog.GetResolutions()) == std::vector<std::string>{"640 x 480 x 16 bpp", "640 x 480 x 32 bpp"});
    CHECK(kDialog.GetResolutionSelection() == 0);
    // Index 0 is 640 x 480 x 16, the mode that GetMode must then return.
    kDialog.SelectResolution(kDialog.GetResolutionSelection());
    REQUIRE(kDialog.GetMode());
    CHECK(kDialog.GetMode()->Matches(640, 480, 16));
    kDialog.SelectMode(0);
    CHECK(kDialog.GetResolutions().empty());
    // Going back to windowed also drops the second display's entry again.
    CHECK(Texts(kDialog.GetAdapters()) == kWindowed);
}

TEST_CASE("Direct3D 7 device dialog: the choices become the renderer's settings")
{
    SUBCASE("windowed on the render window, shallow z-buffer while the box is clear")
    {
        FakeDX7Scope kScope;
        UserScope kUser([](NiDX7DeviceDialog&) { return true; });
        // Starts opposite to the expected result, so the check below proves that creation wrote
        // it.
        bool bFullscreen = true;
        NiPointer<NiRenderer> spRenderer = CreateWithDialog(false, bFullscreen);
        REQUIRE(spRenderer);
        CHECK(UserScope::Shown() == 1);
        CHECK_FALSE(bFullscreen);
        // The user confirms without a change, so the box is still clear and the depth is 16.
        CHECK(kScope.m_kWorld.Last("CreateDevice") == "CreateDevice 1 z 16");
    }
    SUBCASE("full screen in the chosen mode, deep z-buffer with the box ticked")
    {
        FakeDX7Scope kScope;
        UserScope kUser(
            [](NiDX7DeviceDialog& kDialog)
            {
                // The mode comes first: while windowed is selected, the resolution list is empty.
                kDialog.SelectMode(1);
                kDialog.SelectResolution(kDialog.GetResolutionSelection());
                kDialog.SetZBuffer(true);
                return true;
            });
        bool bFullscreen = false;
        // The stencil argument is false here as in the windowed case, so it does not account for
        // the deeper z-buffer.
        NiPointer<NiRenderer> spRenderer = CreateWithDialog(false, bFullscreen);
        REQUIRE(spRenderer);
        CHECK(bFullscreen);
        CHECK(kScope.m_kWorld.Has("SetDisplayMode 640 480 16"));
        CHECK(kScope.m_kWorld.Last("CreateDevice") == "CreateDevice 1 z 24"); // deep formats first
    }
    SUBCASE("bits per pixel set: no dialog")
    {
        FakeDX7Scope kScope;
        // Would confirm if asked. Its constructor also resets the count, so the 0 below belongs to
        // this subcase alone.
        UserScope kUser([](NiDX7DeviceDialog&) { return true; });
        bool bHardware = true;
        bool bFullscreen = false;
        CreateDirect3D7Renderer(kMainWindow, kRenderWindow, true, 16, 640, 480, false, true, bHardware, bFullscreen,
                                16);
        CHECK(UserScope::Shown() == 0);
    }
}

TEST_CASE("Direct3D 7 device dialog: a failed creation shows the error and the dialog again")
{
    // The log is a file that outlasts a test case; an old entry could satisfy the searches below.
    std::remove("xni_error.txt");
    FakeDX7Scope kScope;
    // No z-buffer depth works.
    kScope.m_kWorld.m_kFailingZDepths = {0, 16, 24, 32};
    // Confirms at the first showing, when the count is 1, and cancels at the second, so the
    // retries end.
    UserScope kUser([](NiDX7DeviceDialog&) { return UserScope::Shown() == 1; });
    bool bFullscreen = false;
    CHECK(CreateWithDialog(true, bFullscreen) == nullptr);
    CHECK(UserScope::Shown() == 2);
    std::ifstream kIn("xni_error.txt"); // written in text mode: CR LF reads as LF
    // The extra parentheses keep this a variable; without them the line would declare a function.
    const std::string kLog((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    CHECK(kLog.find("\"Renderer Creation Failure\"") != std::string::npos);
    // The match stops at the opening quote, so the renderer's own error wording is left open.
    CHECK(kLog.find("D3D Render Creation Error\nError string from renderer was:\n\"") != std::string::npos);
}
