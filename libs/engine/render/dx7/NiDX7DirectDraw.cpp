/*
 * Wraps the creation, cooperative level, display mode and shutdown of a DirectDraw object. Create
 * opens the driver of a device description, chooses hardware or emulation and registers the
 * object; the frame buffers then call SetCooperativeLevelAndMode before they make surfaces and
 * share the primary surface kept here. The last Release restores the display if its mode was
 * changed, gives up the surface and interface and removes the object from the registry.
 */
#include "libs/engine/render/dx7/NiDX7DirectDraw.h"

#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace NiDD7;
using NiDX7Messages::Error;
using NiDX7Messages::Info;
using NiDX7Messages::Warning;

namespace
{
// The fully created objects that are still alive. Its size is the live count, which also tells
// whether a full-screen setup is a multi-monitor one.
std::vector<NiDX7DirectDraw*>& Registry()
{
    static std::vector<NiDX7DirectDraw*> s_kObjects;
    return s_kObjects;
}
} // namespace

unsigned int NiDX7DirectDraw::GetLiveCount()
{
    return static_cast<unsigned int>(Registry().size());
}

// Builds the object step by step. It joins the registry and gets its first reference only at the
// end, so failed attempts never count as live and are simply deleted; the destructor releases what
// they had obtained.
NiDX7DirectDraw* NiDX7DirectDraw::Create(const NiDX7DeviceDesc* pkDevice, bool bFpuPreserve)
{
    Info("(Creation): Attempting to initialize DirectDraw device");
    if (!pkDevice)
        pkDevice = NiDX7DeviceList::GetDefaultWindowedDevice();
    NiDX7DirectDraw* pkObject = new NiDX7DirectDraw();
    // Copied, so the object does not depend on the device list being kept. With no device at all
    // the default description stays, whose missing GUID selects the primary driver.
    if (pkDevice)
        pkObject->m_kDevice = *pkDevice;
    pkObject->m_bFpuPreserve = bFpuPreserve;

    if (Failed(NiDX7Platform::Get().CreateDirectDraw(pkObject->m_kDevice.GetDriverGuid(), pkObject->m_pkDirectDraw)) ||
        !pkObject->m_pkDirectDraw)
    {
        // Cleared so that the destructor does not release a pointer left by a failed call.
        pkObject->m_pkDirectDraw = nullptr;
        Error("Creation failed: DirectDrawCreate for HEL failed");
        delete pkObject;
        return nullptr;
    }

    DDCaps kHardware = {0, 0};
    DDCaps kEmulation = {0, 0};
    if (Failed(pkObject->m_pkDirectDraw->GetCaps(&kHardware, &kEmulation)))
    {
        Error("Creation failed: Direct Draw Caps query failed");
        delete pkObject;
        return nullptr;
    }
    // Hardware is preferred; emulation is used only if the driver has no 3D, and must then offer
    // 3D itself. m_kCaps holds the record of the side chosen.
    if (kHardware.dwCaps & CAPS_3D)
    {
        pkObject->m_bHardware = true;
        pkObject->m_kCaps = kHardware;
    }
    else
    {
        Warning("(Creation): Hardware DirectDraw has no 3D capabilities");
        Warning("(Creation): Using DirectDraw software");
        if (!(kEmulation.dwCaps & CAPS_3D))
        {
            Error("Creation failed: Software DirectDraw has no 3D capabilities");
            delete pkObject;
            return nullptr;
        }
        pkObject->m_kCaps = kEmulation;
    }

    pkObject->m_uiRefs = 1;
    Registry().push_back(pkObject);
    Info("(Creation): DirectDraw device initialization succeeded");
    return pkObject;
}

// Does its work for objects that failed in Create. After a normal shutdown, Release has already
// cleared both pointers.
NiDX7DirectDraw::~NiDX7DirectDraw()
{
    if (m_pkPrimary)
        m_pkPrimary->Release();
    if (m_pkDirectDraw)
        m_pkDirectDraw->Release();
}

// Extra calls at a count of zero are ignored. When the last reference goes, the shutdown runs in a
// fixed order: display mode, primary surface, interface, registry, then the object itself.
void NiDX7DirectDraw::Release()
{
    if (m_uiRefs == 0 || --m_uiRefs != 0)
        return;
    Info("(Shutdown): Releasing DirectDraw encapsulation object");
    if (m_bModeChanged)
    {
        // The mode is restored while the exclusive level is still held; only then does the window
        // return to the normal level.
        if (Failed(m_pkDirectDraw->RestoreDisplayMode()))
            Warning("(Shutdown): Restore Display Mode failed");
        if (Failed(m_pkDirectDraw->SetCooperativeLevel(m_pvCooperativeWindow, SCL_MULTITHREADED | SCL_NORMAL)))
            Warning("(Shutdown): Set Cooperative Level failed");
    }
    if (m_pkPrimary)
    {
        // A count above zero means someone else still holds the surface, which is reported but
        // does not stop the shutdown.
        const unsigned int uiLeft = m_pkPrimary->Release();
        m_pkPrimary = nullptr;
        if (uiLeft != 0)
        {
            char acText[128];
            std::snprintf(acText, sizeof(acText),
                          "(Shutdown): Release of DirectDraw Primary Surface returned a refcount of %d",
                          static_cast<int>(uiLeft));
            Warning(acText);
        }
    }
    m_pkDirectDraw->Release();
    m_pkDirectDraw = nullptr;
    Info("(Shutdown): DirectDraw encapsulation object released");
    std::vector<NiDX7DirectDraw*>& kObjects = Registry();
    // Removed before deletion, so the registry never holds a dangling pointer.
    kObjects.erase(std::remove(kObjects.begin(), kObjects.end(), this), kObjects.end());
    delete this;
}

// The first surface wins and stays until shutdown; the added reference lets it outlive the frame
// buffer that made it.
void NiDX7DirectDraw::SetPrimarySurface(NiDX7Surface* pkSurface)
{
    if (m_pkPrimary || !pkSurface)
        return;
    m_pkPrimary = pkSurface;
    m_pkPrimary->AddRef();
}

// Puts the window back to the normal level after a failed setup. It answers false so that callers
// can return its result directly.
bool NiDX7DirectDraw::FailMode(void* pvWindow, unsigned int uiBase)
{
    m_pkDirectDraw->SetCooperativeLevel(pvWindow, uiBase | SCL_NORMAL);
    return false;
}

bool NiDX7DirectDraw::SetCooperativeLevelAndMode(void* pvWindow, bool bFullscreen, unsigned int uiWidth,
                                                 unsigned int uiHeight, unsigned int uiBitsPerPixel)
{
    if (m_bCooperativeSet)
        return true;
    // These flags go with every level set here, including the one FailMode falls back to.
    const unsigned int uiBase = SCL_MULTITHREADED | (m_bFpuPreserve ? SCL_FPUPRESERVE : 0u);
    if (bFullscreen)
    {
        if (!pvWindow)
        {
            Error("Creation failed: Fullscreen renderer requires a non-NULL top-level window handle");
            return FailMode(pvWindow, uiBase);
        }
        // This object is itself in the registry, so a count of 2 already means another one is
        // alive.
        const bool bMultimon = GetLiveCount() > 1;
        unsigned int uiFlags = uiBase | SCL_FULLSCREEN | SCL_ALLOWREBOOT | SCL_EXCLUSIVE;
        if (bMultimon)
            uiFlags |= SCL_SETFOCUSWINDOW | SCL_CREATEDEVICEWINDOW;
        // On failure the exclusive level was not obtained, so there is nothing for FailMode to
        // undo.
        if (Failed(m_pkDirectDraw->SetCooperativeLevel(pvWindow, uiFlags)))
        {
            Error(bMultimon ? "Creation failed: Set Multimon Cooperative Level failed"
                            : "Creation failed: Set Cooperative Level failed");
            return false;
        }
        m_bCooperativeSet = true;
        m_pvCooperativeWindow = pvWindow;
        // An empty list means the device's modes are unknown, and the request goes straight to the
        // driver. Otherwise width, height and depth must all match: 640x480 at 32 bits fails if
        // only 640x480 at 16 is listed.
        if (!m_kDevice.m_kModes.empty())
        {
            const bool bListed =
                std::any_of(m_kDevice.m_kModes.begin(), m_kDevice.m_kModes.end(), [&](const NiDX7DisplayMode& kMode) {
                    return kMode.Matches(uiWidth, uiHeight, uiBitsPerPixel);
                });
            if (!bListed)
            {
                Error("Creation failed: Desired fullscreen display mode not supported");
                return FailMode(pvWindow, uiBase);
            }
        }
        if (Failed(m_pkDirectDraw->SetDisplayMode(uiWidth, uiHeight, uiBitsPerPixel, 0, 0)))
        {
            Error("Creation failed: Set Display Mode failed");
            return FailMode(pvWindow, uiBase);
        }
        m_iDisplayBits = static_cast<int>(uiBitsPerPixel);
        // Tells Release to restore the mode; windowed setups leave it false because they keep the
        // desktop's mode.
        m_bModeChanged = true;
        return true;
    }

    if (Failed(m_pkDirectDraw->SetCooperativeLevel(pvWindow, uiBase | SCL_NORMAL)))
    {
        Error("Creation failed: Set Cooperative Level failed");
        return FailMode(pvWindow, uiBase);
    }
    m_bCooperativeSet = true;
    m_pvCooperativeWindow = pvWindow;
    SurfaceDesc kMode;
    std::memset(&kMode, 0, sizeof(kMode));
    if (Failed(m_pkDirectDraw->GetDisplayMode(kMode)))
    {
        Error("Creation failed: Get Display Mode failed");
        return FailMode(pvWindow, uiBase);
    }
    // A window takes the depth of the desktop; RequireWindowedDisplay later accepts only 16 or 32.
    m_iDisplayBits = static_cast<int>(kMode.ddpfPixelFormat.dwRGBBitCount);
    return true;
}
