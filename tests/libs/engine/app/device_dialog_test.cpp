/*
 * Drives the Direct3D 8 device dialog against a fake Direct3D, first by calling its selection
 * methods directly, then through CreateDirect3D8Renderer with a function playing the user. Where a
 * fake scope is used it is set up before the system description or the renderer creation reads
 * from it. In the creation cases the function's return value stands for OK or cancel, and the
 * count of dialogs shown tells how often creation went back to the user.
 */
#include "libs/engine/app/NiDX8DeviceDialog.h"
#include "libs/engine/app/NiRendererCreation.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8SystemDesc.h"
#include "tests/libs/engine/app/dialog_user.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using namespace NiD3D;

namespace
{
typedef DialogUser<NiDX8DeviceDialog> UserScope;
} // namespace

TEST_CASE("device dialog: full screen lists the adapter's resolutions with 640 x 480 x 16 chosen")
{
    FakeDirect3DScope kD3D;
    // Declared before the dialog, which gets its address, so that it is destroyed after it.
    NiDX8SystemDesc kSystem(NiDX8Platform::GetDirect3D());
    NiDX8DeviceDialog kDialog(&kSystem);
    kDialog.Open();
    CHECK(Texts(kDialog.GetModes()) == std::vector<std::string>{"Windowed", "Fullscreen"});
    CHECK(kDialog.GetModeSelection() == 0);
    CHECK(Texts(kDialog.GetAdapters()) == std::vector<std::string>{"Fake Display Adapter"});
    CHECK(kDialog.GetAdapter() == kSystem.GetAdapter(0));
    CHECK(kDialog.GetDevice() == kSystem.GetAdapter(0)->GetDevice(DEVTYPE_HAL));
    CHECK(kDialog.GetResolutions().empty());
    CHECK(kDialog.GetZBuffer());

    kDialog.SelectMode(1);
    // One entry per mode; its refresh rates are kept together.
    CHECK(Texts(kDialog.GetResolutions()) ==
          std::vector<std::string>{"640 x 480 x 32 bpp", "640 x 480 x 16 bpp", "800 x 600 x 32 bpp"});
    // The preferred mode wins over list order: entry 0 has the same size at 32 bpp.
    CHECK(kDialog.GetResolutionSelection() == 1);
    kDialog.SelectMode(0);
    CHECK(kDialog.GetResolutions().empty());
    CHECK(kDialog.GetResolutionSelection() == -1);
}

TEST_CASE("device dialog: an adapter that cannot render windowed is listed only for full screen")
{
    FakeDirect3DScope kD3D;
    // With Caps2 at 0 the device no longer reports that it can render windowed. The single mode
    // below also takes away the preferred resolution.
    kD3D->m_kHalCaps.Caps2 = 0;
    kD3D->m_kModes = {{800, 600, 60, FMT_X8R8G8B8}};
    NiDX8SystemDesc kSystem(NiDX8Platform::GetDirect3D());
    NiDX8DeviceDialog kDialog(&kSystem);
    kDialog.Open();
    CHECK(kDialog.GetAdapters().empty());
    CHECK(kDialog.GetAdapter() == nullptr);
    kDialog.SelectMode(1);
    CHECK(kDialog.GetAdapters().size() == 1);
    // Without 640 x 480 x 16 the first resolution is chosen.
    CHECK(kDialog.GetResolutionSelection() == 0);
}

TEST_CASE("device dialog: the choices become the device's settings")
{
    FakeDirect3DScope kD3D;
    UserScope kUser(
        [](NiDX8DeviceDialog& kDialog)
        {
            kDialog.SelectMode(1);
            // Passes on the preselected index, 640 x 480 x 16, which is where the R5G6B5 back
            // buffer checked below comes from.
            kDialog.SelectResolution(kDialog.GetResolutionSelection());
            kDialog.SetZBuffer(false);
            return true;
        });
    bool bHardware = true;
    // Starts opposite to the expected result, so the check below proves that creation wrote it.
    bool bFullscreen = false;
    NiPointer<NiRenderer> spRenderer =
        CreateDirect3D8Renderer(nullptr, nullptr, true, 0, 640, 480, false, true, bHardware, bFullscreen);
    REQUIRE(spRenderer);
    CHECK(UserScope::Shown() == 1);
    CHECK(bFullscreen);
    CHECK_FALSE(kD3D->m_kLastParams.Windowed);
    CHECK(kD3D->m_kLastParams.BackBufferWidth == 640);
    CHECK(kD3D->m_kLastParams.BackBufferFormat == FMT_R5G6B5);
    CHECK(kD3D->m_kLastParams.FullScreen_PresentationInterval == PRESENT_INTERVAL_IMMEDIATE);
}

TEST_CASE("device dialog: a failed creation shows the dialog again, cancel gives no renderer")
{
    FakeDirect3DScope kD3D;
    // Refusing all four kinds of vertex processing leaves no fallback that could still produce a
    // device.
    kD3D->m_kRefusedBehaviours = {CREATE_PUREDEVICE | CREATE_HARDWARE_VERTEXPROCESSING,
                                  CREATE_HARDWARE_VERTEXPROCESSING, CREATE_MIXED_VERTEXPROCESSING,
                                  CREATE_SOFTWARE_VERTEXPROCESSING};
    // The count is raised before this function runs: the first showing reads 1 and confirms, the
    // second reads 2 and cancels, which ends the retries.
    UserScope kUser([](NiDX8DeviceDialog&) { return UserScope::Shown() == 1; });
    bool bHardware = true;
    bool bFullscreen = true;
    NiPointer<NiRenderer> spRenderer =
        CreateDirect3D8Renderer(nullptr, nullptr, true, 0, 640, 480, true, true, bHardware, bFullscreen);
    CHECK(spRenderer == nullptr);
    CHECK(UserScope::Shown() == 2);
    CHECK_FALSE(bFullscreen);
    CHECK_FALSE(kD3D->m_kAttempts.empty());
}

TEST_CASE("device dialog: without Direct3D 8 no dialog is shown and no renderer made")
{
    // The opener yields no Direct3D at all, unlike the case above, where only the devices are
    // refused.
    NiDX8Platform::UseOpener([]() -> NiDX8Direct3D* { return nullptr; }, []() {});
    UserScope kUser([](NiDX8DeviceDialog&) { return true; });
    bool bHardware = true;
    bool bFullscreen = false;
    CHECK(CreateDirect3D8Renderer(nullptr, nullptr, true, 0, 640, 480, false, true, bHardware, bFullscreen) ==
          nullptr);
    CHECK(UserScope::Shown() == 0);
    // The opener is shared static state and would otherwise carry over into later cases.
    NiDX8Platform::UseOpener(nullptr, nullptr);
}
