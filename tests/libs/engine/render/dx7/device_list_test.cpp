/*
 * Checks how the DirectX 7 device list is built from a fake system's drivers and which devices it
 * offers as defaults. Each test opens a FakeDX7Scope, edits the drivers in its m_kSystem, and only
 * then queries NiDX7DeviceList. That order matters because the list is enumerated once and then
 * reused, so later edits would not show in it. The first test runs a table of driver layouts
 * through the default picks, and the other two inspect the enumerated list itself.
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"

#include <doctest/doctest.h>

namespace
{
FakeD3DDeviceInfo Device(const char* pcName, bool bHardware, bool bTnL)
{
    NiDD7::DeviceDesc kDesc = FakeHardwareCaps(bTnL);
    // Replaces the whole capability word, so no hardware bit survives, but leaves it nonzero: a
    // software device with no capabilities is left out of the list.
    if (!bHardware)
        kDesc.dwDevCaps = NiDD7::DEVCAPS_TEXTUREVIDEOMEMORY;
    return {pcName, kDesc};
}

FakeDriver7 Driver(bool bPrimary, unsigned int uiId, std::vector<FakeD3DDeviceInfo> kDevices)
{
    FakeDriver7 kDriver;
    kDriver.m_bPrimary = bPrimary;
    kDriver.m_kGuid.Data1 = uiId;
    // The description becomes the second half of the listed name, as in "HAL on Primary".
    kDriver.m_kDescription = bPrimary ? "Primary" : "Secondary";
    kDriver.m_kDevices = std::move(kDevices);
    return kDriver;
}

// Turns a null pick into "none", so a case can expect no device and std::string is never built
// from a null pointer.
const char* NameOf(const NiDX7DeviceDesc* pkDevice)
{
    return pkDevice ? pkDevice->GetName() : "none";
}
} // namespace

TEST_CASE("device list: default picks by driver, hardware and transform-and-lighting")
{
    struct Case
    {
        const char* m_pcName;
        std::vector<FakeDriver7> m_kDrivers;
        const char* m_pcWindowed;
        const char* m_pcFullscreen;
        const char* m_pcSoftware;
    };
    const Case akCases[] = {
        {"a plain hardware device wins both picks over a transform-and-lighting one",
         {Driver(true, 0, {Device("TnL", true, true), Device("HAL", true, false), Device("RGB", false, false)})},
         "HAL on Primary",
         "HAL on Primary",
         "RGB on Primary"},
        {"transform and lighting only: the last one seen is kept",
         {Driver(true, 0, {Device("TnL A", true, true), Device("TnL B", true, true)})},
         "TnL A on Primary",
         "TnL A on Primary",
         "none"},
        {"only a secondary driver has 3D: no windowed pick, full screen on it",
         {Driver(true, 0, {}), Driver(false, 7, {Device("Voodoo", true, false), Device("Soft", false, false)})},
         "none",
         "Voodoo on Secondary",
         "none"},
        {"a primary transform-and-lighting device keeps full screen from a secondary one",
         {Driver(true, 0, {Device("TnL", true, true)}), Driver(false, 7, {Device("Voodoo", true, false)})},
         "TnL on Primary",
         "TnL on Primary",
         "none"},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.m_pcName);
        // Made anew for each case, before any pick is asked for, so that one case's drivers do not
        // decide the next one's result.
        FakeDX7Scope kScope;
        kScope.m_kSystem.m_kDrivers = kCase.m_kDrivers;
        CHECK(std::string(NameOf(NiDX7DeviceList::GetDefaultWindowedDevice())) == kCase.m_pcWindowed);
        CHECK(std::string(NameOf(NiDX7DeviceList::GetDefaultFullscreenDevice())) == kCase.m_pcFullscreen);
        CHECK(std::string(NameOf(NiDX7DeviceList::GetSoftwareDevice())) == kCase.m_pcSoftware);
    }
}

TEST_CASE("device list: order, device kinds, capability bits and the modes a device renders")
{
    FakeDX7Scope kScope(true);
    FakeDriver7& kDriver = kScope.m_kSystem.m_kDrivers[0];
    // Limits the second device to 16 bits, which leaves it the single 640 x 480 x 16 mode checked
    // below.
    kDriver.m_kDevices[1].m_kDesc.dwDeviceRenderBitDepth = NiDD7::BD_16;
    kDriver.m_kDevices[1].m_kDesc.dwDevCaps |= NiDD7::DEVCAPS_SEPARATETEXTUREMEMORIES;

    const std::vector<NiDX7DeviceDesc*>& kDevices = NiDX7DeviceList::EnumerateDevices();
    REQUIRE(kDevices.size() == 2);
    // The software device is appended; the hardware one of the primary driver heads the list.
    const NiDX7DeviceDesc& kHal = *kDevices[0];
    const NiDX7DeviceDesc& kRgb = *kDevices[1];
    CHECK(std::string(kHal.GetName()) == "Test HAL on Test Display");
    CHECK(kHal.m_uiDeviceKind == NiDD7::DEVICE_TNLHAL);
    // Compared for equality rather than by testing bits, so an unexpected extra capability fails
    // too.
    CHECK(kHal.m_uiCaps == (NiDX7DeviceDesc::CAPS_RENDERS_32BIT | NiDX7DeviceDesc::CAPS_HARDWARE_TNL));
    CHECK(kHal.m_bCanRenderWindowed);
    CHECK(kHal.GetDriverGuid() == nullptr);
    // 24-bit modes are never listed; 32-bit ones only for a device that renders 32 bits.
    CHECK(kHal.m_kModes.size() == 2);
    CHECK(kRgb.m_uiDeviceKind == NiDD7::DEVICE_RGB);
    CHECK(kRgb.m_uiCaps == NiDX7DeviceDesc::CAPS_SEPARATE_TEXTURE_MEMORIES);
    REQUIRE(kRgb.m_kModes.size() == 1);
    CHECK(kRgb.m_kModes[0].Matches(640, 480, 16));
    // Enumerated once: a second call gives the same list.
    CHECK(&NiDX7DeviceList::EnumerateDevices() == &kDevices);
    // The same vector could have been refilled, so the first element's address is compared as
    // well.
    CHECK(NiDX7DeviceList::EnumerateDevices()[0] == &kHal);
}

TEST_CASE("device list: drivers without hardware caps and software devices without caps are skipped")
{
    FakeDX7Scope kScope;
    // Ghost is a hardware device in its own right, so only the driver's zeroed dwCaps can keep it
    // out.
    FakeDriver7 kNoCaps = Driver(false, 9, {Device("Ghost", true, false)});
    kNoCaps.m_kHardware.dwCaps = 0;
    kScope.m_kSystem.m_kDrivers.push_back(kNoCaps);
    kScope.m_kSystem.m_kDrivers[0].m_kDevices[1].m_kDesc.dwDevCaps = 0;
    const std::vector<NiDX7DeviceDesc*>& kDevices = NiDX7DeviceList::EnumerateDevices();
    REQUIRE(kDevices.size() == 1);
    CHECK(std::string(kDevices[0]->GetName()) == "Test HAL on Test Display");
}
