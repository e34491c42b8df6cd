// NiDX7DirectDraw: one DirectDraw 7 object with its capabilities, device description,
// cooperative level and display mode, and the primary surface its frame buffers share. It is
// reference counted by its frame buffers (and by the renderer while it is being created); every
// live object is registered, and the count decides the multi-monitor cooperative level.
#pragma once

#include "libs/engine/render/dx7/NiDX7Api.h"
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"

class NiDX7DDraw;
class NiDX7Surface;

class NiDX7DirectDraw
{
public:
    // None on failure (the reason in the last-error text). Without a description the default
    // windowed device is used.
    static NiDX7DirectDraw* Create(const NiDX7DeviceDesc* pkDevice, bool bFpuPreserve);

    // Once per object; later calls answer true at once.
    bool SetCooperativeLevelAndMode(void* pvWindow, bool bFullscreen, unsigned int uiWidth,
                                    unsigned int uiHeight, unsigned int uiBitsPerPixel);
    // Keeps the surface (adding a reference) when none is kept yet.
    void SetPrimarySurface(NiDX7Surface* pkSurface);

    void AddRef() { ++m_uiRefs; }
    // At zero the object shuts down and is deleted.
    void Release();

    NiDX7DDraw* GetInterface() const { return m_pkDirectDraw; }
    NiDX7Surface* GetPrimarySurface() const { return m_pkPrimary; }
    bool IsHardware() const { return m_bHardware; }
    const NiDD7::DDCaps& GetCaps() const { return m_kCaps; }
    const NiDX7DeviceDesc& GetDeviceDesc() const { return m_kDevice; }
    int GetDisplayBitDepth() const { return m_iDisplayBits; }
    bool GetDisplayModeChanged() const { return m_bModeChanged; }

    // Objects alive.
    static unsigned int GetLiveCount();

private:
    NiDX7DirectDraw() = default;
    ~NiDX7DirectDraw();
    bool FailMode(void* pvWindow, unsigned int uiBase);

    NiDX7Surface* m_pkPrimary = nullptr;
    bool m_bModeChanged = false;
    NiDX7DDraw* m_pkDirectDraw = nullptr;
    bool m_bHardware = false;
    NiDD7::DDCaps m_kCaps = {0, 0};
    NiDX7DeviceDesc m_kDevice;
    int m_iDisplayBits = 0;
    bool m_bFpuPreserve = false;
    bool m_bCooperativeSet = false;
    void* m_pvCooperativeWindow = nullptr;
    unsigned int m_uiRefs = 0;
};
