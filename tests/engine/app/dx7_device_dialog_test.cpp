/*
 * Checks the Direct3D 7 device dialog against a fake DirectX 7, with a function playing the user.
 * The first case drives a dialog directly. The others call CreateDirect3D7Renderer, which reaches
 * the dialog through the runner that UserScope installs, and then look at the calls the fake
 * recorded, the returned flags or the error log. The runner and its two globals are shared by the
 * whole program, so only one UserScope may be active at a time.
 */
#include "engine/app/NiDX7DeviceDialog.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/render/dx7/NiDX7Renderer.h"
#include "tests/engine/render/dx7/fake_dx7.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Made-up handles that only have to differ from each other; no real window stands behind them.
void* const kMainWindow = reinterpret_cast<void*>(0x100);
void* const kRenderWindow = reinterpret_cast<void*>(0x200);

std::vector<std::string> Texts(const std::vector<NiDeviceDialog::Entry>& kEntries)
{
    std::vector<std::string> kTexts;
    for (const NiDeviceDialog::Entry& kEntry : kEntries)
        kTexts.push_back(kEntry.m_kText);
    return kTexts;
}

// Plays the user's part in the dialog.
std::function<bool(NiDX7DeviceDialog&)> g_kUser;
int g_iShown = 0;

// Opens the dialog first so that its lists are filled before the scripted user chooses. The user's
// result is the dialog's: true accepts, false gives up. The cast holds because these tests bring
// up only the Direct3D 7 dialog.
bool PlayUser(void*, NiDeviceDialog& kDialog)
{
    ++g_iShown;
    kDialog.Open();
    return g_kUser(static_cast<NiDX7DeviceDialog&>(kDialog));
}

// Sets the user and restarts the count of showings; at the end the runner is removed, so later
// tests do not meet this user.
struct UserScope
{
    explicit UserScope(std::function<bool(NiDX7DeviceDialog&)> kUser)
    {
        g_kUser = kUser;
        g_iShown = 0;
        NiDeviceDialog::SetRunner(&PlayUser);
    }
    ~UserScope() { NiDeviceDialog::SetRunner(nullptr); }
};

// The 0 passed for the bits per pixel is what brings up the dialog; the case without a dialog
// passes 16 there.
NiPointer<NiRenderer> CreateWithDialog(bool bStencil, bool& bFullscreen)
{
    bool bHardware = true;
    return CreateDirect3D7Renderer(kMainWindow, kRenderWindow, true, 0, 640, 480, bStencil, true, bHardware,
                                   bFullscreen, 16);
}
} // namespace

TEST_CASE("Direct3D 7 device dialog: drivers for the mode, their resolutions, the z-buffer box clear")
{
    // The fake has to be in place before the devices are enumerated, as the dialog is built from
    // that list.
    FakeDX7Scope kScope;
    // The software device cannot render to a window.
    NiDX7DeviceDialog kDialog(NiDX7Renderer::EnumerateDevices());
    kDialog.Open();
    CHECK(std::string(kDialog.GetTitle()) == "Select DX7 Display Device");
    CHECK(Texts(kDialog.GetModes()) == std::vector<std::string>{"Windowed", "Fullscreen"});
    const std::vector<std::string> kWindowed = Texts(kDialog.GetAdapters());
    REQUIRE(!kWindowed.empty());
    CHECK(kDialog.GetDriver() == NiDX7Renderer::EnumerateDevices()[0]);
    CHECK(kDialog.GetResolutions().empty());
    CHECK_FALSE(kDialog.GetZBuffer());

    kDialog.SelectMode(1);
    // Full screen may offer drivers that cannot render to a window, so its list can be longer but
    // not shorter.
    CHECK(Texts(kDialog.GetAdapters()).size() >= kWindowed.size());
    const std::vector<std::string> kModes = Texts(kDialog.GetResolutions());
    REQUIRE(kDialog.GetResolutionSelection() >= 0);
    CHECK(kModes[static_cast<size_t>(kDialog.GetResolutionSelection())] == "640 x 480 x 16 bpp");
    kDialog.SelectResolution(kDialog.GetResolutionSelection());
    REQUIRE(kDialog.GetMode());
    CHECK(kDialog.GetMode()->Matches(640, 480, 16));
    // Going back to windowed must empty the resolutions again and bring back the same drivers as
    // at the start.
    kDialog.SelectMode(0);
    CHECK(kDialog.GetResolutions().empty());
    CHECK(Texts(kDialog.GetAdapters()) == kWindowed);
}

TEST_CASE("Direct3D 7 device dialog: the choices become the renderer's settings")
{
    SUBCASE("windowed on the render window, shallow z-buffer while the box is clear")
    {
        FakeDX7Scope kScope;
        UserScope kUser([](NiDX7DeviceDialog&) { return true; });
        // Starts as the opposite of the expected value, so the check shows that the dialog's
        // choice was written back.
        bool bFullscreen = true;
        NiPointer<NiRenderer> spRenderer = CreateWithDialog(false, bFullscreen);
        REQUIRE(spRenderer);
        CHECK(g_iShown == 1);
        CHECK_FALSE(bFullscreen);
        CHECK(kScope.m_kWorld.Last("CreateDevice") == "CreateDevice 1 z 16");
    }
    SUBCASE("full screen in the chosen mode, deep z-buffer with the box ticked")
    {
        FakeDX7Scope kScope;
        UserScope kUser(
            [](NiDX7DeviceDialog& kDialog)
            {
                // The mode comes first: the resolution list is empty while windowed, so there
                // would be no row to select.
                kDialog.SelectMode(1);
                kDialog.SelectResolution(kDialog.GetResolutionSelection());
                kDialog.SetZBuffer(true);
                return true;
            });
        bool bFullscreen = false;
        // Stencil is off here as in the windowed case, so the 24-bit z-buffer comes from the
        // ticked box.
        NiPointer<NiRenderer> spRenderer = CreateWithDialog(false, bFullscreen);
        REQUIRE(spRenderer);
        CHECK(bFullscreen);
        CHECK(kScope.m_kWorld.Has("SetDisplayMode 640 480 16"));
        CHECK(kScope.m_kWorld.Last("CreateDevice") == "CreateDevice 1 z 24"); // deep formats first
    }
    SUBCASE("bits per pixel set: no dialog")
    {
        FakeDX7Scope kScope;
        UserScope kUser([](NiDX7DeviceDialog&) { return true; });
        bool bHardware = true;
        bool bFullscreen = false;
        CreateDirect3D7Renderer(kMainWindow, kRenderWindow, true, 16, 640, 480, false, true, bHardware, bFullscreen,
                                16);
        CHECK(g_iShown == 0);
    }
}

TEST_CASE("Direct3D 7 device dialog: a failed creation shows the error and the dialog again")
{
    // Removes lines left by earlier tests, which could otherwise satisfy the searches below.
    std::remove("xni_error.txt");
    FakeDX7Scope kScope;
    // No z-buffer depth works.
    kScope.m_kWorld.m_kFailingZDepths = {0, 16, 24, 32};
    // PlayUser counts before it asks, so the first showing sees 1 and accepts, and the second sees
    // 2 and declines. That refusal ends the retries; a user who always accepted would meet the
    // same failure again and again.
    UserScope kUser([](NiDX7DeviceDialog&) { return g_iShown == 1; });
    bool bFullscreen = false;
    CHECK(CreateWithDialog(true, bFullscreen) == nullptr);
    CHECK(g_iShown == 2);
    std::ifstream kIn("xni_error.txt", std::ios::binary);
    const std::string kLog((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    CHECK(kLog.find("\"Renderer Creation Failure\"") != std::string::npos);
    CHECK(kLog.find("D3D Render Creation Error\nError string from renderer was:\n\"") != std::string::npos);
}
