/*
 * Finds the Direct3D 7 devices of each display driver and picks defaults among them. The
 * enumeration runs through nested callbacks: VisitDriver opens a driver, AddDevice describes each
 * of its devices, and KeepMode fills that device's mode list. The results go into one static list
 * that owns the descriptions, and ChooseDefaults then points the picks into it. The getters
 * enumerate on demand, and Free makes all returned pointers invalid.
 */
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"

#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7DirectDraw.h"
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/log/c_xni_log.h"

#include <cstdio>
#include <cstring>

using namespace NiDD7;

namespace
{
// Owns the descriptions in m_kDevices; the three picks are plain pointers into that list, or none,
// and must be cleared together with it.
struct DeviceList
{
    // Tells an enumeration that found nothing from one that has not run.
    bool m_bBuilt = false;
    std::vector<NiDX7DeviceDesc*> m_kDevices;
    const NiDX7DeviceDesc* m_pkSoftware = nullptr;
    const NiDX7DeviceDesc* m_pkWindowed = nullptr;
    const NiDX7DeviceDesc* m_pkFullscreen = nullptr;

    void Free()
    {
        for (NiDX7DeviceDesc* pkDevice : m_kDevices)
            delete pkDevice;
        m_kDevices.clear();
        m_pkSoftware = nullptr;
        m_pkWindowed = nullptr;
        m_pkFullscreen = nullptr;
        m_bBuilt = false;
    }

    // At program exit: the number of DirectDraw objects still alive goes to both logs.
    ~DeviceList()
    {
        char acLine[800];
        std::snprintf(acLine, sizeof(acLine), "Exit dxd device <%d>\n",
                      static_cast<int>(NiDX7DirectDraw::GetLiveCount()));
        const c_xni_str* apkLogs[2] = {&xni_error_file, &xni_debug_file};
        for (const c_xni_str* pkLog : apkLogs)
        {
            const char* pcPath = xni_log_path(*pkLog);
            // Opened for appending, so what the log already holds is kept; a log without a path is
            // skipped.
            FILE* pkFile = pcPath ? xni_fopen(pcPath, "at+") : nullptr;
            if (pkFile)
            {
                std::fputs(acLine, pkFile);
                xni_fclose(pkFile);
            }
        }
        Free();
    }
};

// A function-local static, built on first use rather than at program start.
DeviceList& List()
{
    static DeviceList s_kList;
    return s_kList;
}

// One display driver being enumerated.
struct DriverVisit
{
    const Guid* m_pkDriver;
    NiDX7DDraw* m_pkDirectDraw;
    DDCaps m_kHardware;
    char m_acDriverName[512];
};

// A device's mode list being filled: only the depths it renders to are kept.
struct ModeVisit
{
    NiDX7DeviceDesc* m_pkDevice;
    std::uint32_t m_uiRenderDepths;
};

// Only 16 and 32 bit modes can be kept, and only when the device renders at that depth. A 24 bit
// mode is dropped, and so is a 32 bit one when BD_32 is missing.
bool KeepMode(const SurfaceDesc& kMode, void* pvVisit)
{
    ModeVisit* pkVisit = static_cast<ModeVisit*>(pvVisit);
    NiDX7DeviceDesc* pkDevice = pkVisit->m_pkDevice;
    const unsigned int uiBits = kMode.ddpfPixelFormat.dwRGBBitCount;
    if ((uiBits == 32 && (pkVisit->m_uiRenderDepths & BD_32)) ||
        (uiBits == 16 && (pkVisit->m_uiRenderDepths & BD_16)))
    {
        NiDX7DisplayMode kKept;
        kKept.m_uiWidth = kMode.dwWidth;
        kKept.m_uiHeight = kMode.dwHeight;
        kKept.m_kFormat = NiDX7PixelFormat::FromDDPF(kMode.ddpfPixelFormat);
        pkDevice->m_kModes.push_back(kKept);
    }
    // True goes on to the next mode, also after one that was dropped.
    return true;
}

// Turns one reported device into a description with its modes and adds it to the list. The visit
// supplies what belongs to the driver: its GUID, capabilities and name.
bool AddDevice(const char* pcDescription, const char*, const DeviceDesc& kDesc, void* pvVisit)
{
    DriverVisit* pkVisit = static_cast<DriverVisit*>(pvVisit);
    // The primary display driver is enumerated without a GUID.
    const bool bPrimary = pkVisit->m_pkDriver == nullptr;
    const bool bHardware = (kDesc.dwDevCaps & DEVCAPS_HWRASTERIZATION) != 0;
    // Software devices are taken from the primary driver only, as each driver would report them
    // again, and only when they state some capability. Returning true skips the device and goes
    // on.
    if ((!bHardware && !bPrimary) || (!bHardware && kDesc.dwDevCaps == 0))
        return true;

    NiDX7DeviceDesc* pkDevice = new NiDX7DeviceDesc();
    pkDevice->m_kName = std::string(pcDescription ? pcDescription : "") + " on " + pkVisit->m_acDriverName;
    pkDevice->m_bCanRenderWindowed = bPrimary && (pkVisit->m_kHardware.dwCaps2 & CAPS2_CANRENDERWINDOWED) != 0;
    pkDevice->m_bHardware = bHardware;
    if (!bPrimary)
    {
        pkDevice->m_bHasDriverGuid = true;
        // Copied, because the driver's GUID pointer belongs to the enumeration.
        pkDevice->m_kDriverGuid = *pkVisit->m_pkDriver;
    }
    const bool bTnL = (kDesc.dwDevCaps & DEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    // Hardware transform and lighting only counts on a hardware device when the kind is chosen:
    // with both bits the kind is DEVICE_TNLHAL, with rasterization alone DEVICE_HAL, otherwise
    // DEVICE_RGB.
    pkDevice->m_uiDeviceKind = bHardware ? (bTnL ? DEVICE_TNLHAL : DEVICE_HAL) : DEVICE_RGB;
    if (kDesc.dwDevCaps & DEVCAPS_SEPARATETEXTUREMEMORIES)
        pkDevice->m_uiCaps |= NiDX7DeviceDesc::CAPS_SEPARATE_TEXTURE_MEMORIES;
    if (kDesc.dwDeviceRenderBitDepth & BD_32)
        pkDevice->m_uiCaps |= NiDX7DeviceDesc::CAPS_RENDERS_32BIT;
    if (bTnL)
        pkDevice->m_uiCaps |= NiDX7DeviceDesc::CAPS_HARDWARE_TNL;
    ModeVisit kModes = {pkDevice, kDesc.dwDeviceRenderBitDepth};
    pkVisit->m_pkDirectDraw->EnumDisplayModes(0, KeepMode, &kModes);

    std::vector<NiDX7DeviceDesc*>& kDevices = List().m_kDevices;
    // Hardware devices of the primary driver go to the front, so ChooseDefaults meets them before
    // software and secondary ones. Each goes before the last: found in the order A, B, they are
    // listed as B, A.
    if (bHardware && bPrimary)
        kDevices.insert(kDevices.begin(), pkDevice);
    else
        kDevices.push_back(pkDevice);
    return true;
}

// Opens a driver just long enough to list its devices. A driver that cannot be opened, has no
// hardware capabilities or lacks Direct3D 7 is passed over, and the enumeration goes on.
bool VisitDriver(const Guid* pkDriver, const char*, const char*, void*)
{
    DriverVisit kVisit;
    std::memset(&kVisit, 0, sizeof(kVisit));
    kVisit.m_pkDriver = pkDriver;
    NiDX7DDraw* pkDirectDraw = nullptr;
    if (Failed(NiDX7Platform::Get().CreateDirectDraw(pkDriver, pkDirectDraw)) || !pkDirectDraw)
        return true;
    kVisit.m_pkDirectDraw = pkDirectDraw;
    DDCaps kEmulation = {0, 0};
    NiDX7Direct3D* pkDirect3D = nullptr;
    if (!Failed(pkDirectDraw->GetCaps(&kVisit.m_kHardware, &kEmulation)) && kVisit.m_kHardware.dwCaps != 0 &&
        !Failed(pkDirectDraw->QueryDirect3D(pkDirect3D)) && pkDirect3D)
    {
        pkDirectDraw->GetDeviceIdentifier(kVisit.m_acDriverName);
        // Keeps the name terminated for AddDevice, which appends it as a C string.
        kVisit.m_acDriverName[511] = '\0';
        pkDirect3D->EnumDevices(AddDevice, &kVisit);
    }
    if (pkDirect3D)
        pkDirect3D->Release();
    // Direct3D was released first; the descriptions hold copies, so nothing in the list needs the
    // driver after this.
    pkDirectDraw->Release();
    return true;
}

// The software pick is the first device without hardware. The windowed and full-screen picks
// prefer primary hardware without transform and lighting and fall back to a device that has it.
void ChooseDefaults(DeviceList& kList)
{
    for (const NiDX7DeviceDesc* pkDevice : kList.m_kDevices)
    {
        if (!pkDevice->m_bHardware)
        {
            kList.m_pkSoftware = pkDevice;
            break;
        }
    }
    for (const NiDX7DeviceDesc* pkDevice : kList.m_kDevices)
    {
        if (!pkDevice->m_bCanRenderWindowed || !pkDevice->IsPrimaryDriver() || !pkDevice->m_bHardware)
            continue;
        kList.m_pkWindowed = pkDevice;
        // A device with transform and lighting is only a provisional pick: for the list T&L,
        // plain, the first is taken, then the second replaces it and ends the search.
        if (!pkDevice->HasHardwareTnL())
            break;
    }
    // The windowed pick is the starting value, so full-screen use has a device even if the loop
    // below finds none better.
    kList.m_pkFullscreen = kList.m_pkWindowed;
    for (const NiDX7DeviceDesc* pkDevice : kList.m_kDevices)
    {
        if (pkDevice->IsPrimaryDriver())
        {
            if (!pkDevice->m_bHardware)
                continue;
            if (!pkDevice->HasHardwareTnL())
            {
                kList.m_pkFullscreen = pkDevice;
                break;
            }
        }
        else if (pkDevice->m_bCanRenderWindowed)
        {
            continue;
        }
        // Reached by primary T&L devices and secondary ones. The pick is replaced until it has
        // T&L: with no primary hardware and secondaries A plain, B with T&L, C plain, it goes from
        // A to B and stays there.
        if (!kList.m_pkFullscreen || !kList.m_pkFullscreen->HasHardwareTnL())
            kList.m_pkFullscreen = pkDevice;
    }
}
} // namespace

const std::vector<NiDX7DeviceDesc*>& NiDX7DeviceList::EnumerateDevices()
{
    DeviceList& kList = List();
    if (!kList.m_bBuilt)
    {
        // Set before the work, so a machine without devices is not enumerated again on each call.
        kList.m_bBuilt = true;
        NiDX7Platform::Get().EnumerateDrivers(VisitDriver, nullptr);
        ChooseDefaults(kList);
    }
    return kList.m_kDevices;
}

const NiDX7DeviceDesc* NiDX7DeviceList::GetDefaultFullscreenDevice()
{
    // On a machine without such a device the pick stays none; the built flag then makes the
    // repeated call cheap.
    if (!List().m_pkFullscreen)
        EnumerateDevices();
    return List().m_pkFullscreen;
}

const NiDX7DeviceDesc* NiDX7DeviceList::GetDefaultWindowedDevice()
{
    if (!List().m_pkWindowed)
        EnumerateDevices();
    return List().m_pkWindowed;
}

const NiDX7DeviceDesc* NiDX7DeviceList::GetSoftwareDevice()
{
    if (!List().m_pkSoftware)
        EnumerateDevices();
    return List().m_pkSoftware;
}

void NiDX7DeviceList::Free()
{
    List().Free();
}
