// The description of the machine's Direct3D 8 adapters, built once from Direct3D's queries:
// each adapter's identifier and display modes, and for the hardware and the reference device
// their capabilities and the display, back-buffer and depth/stencil format combinations that
// work. Frame-buffer, depth/stencil and full-screen mode choices are made from it.
#pragma once

#include "libs/engine/render/dx8/NiDX8Api.h"

#include <map>
#include <vector>

class NiDX8Direct3D;

struct NiDX8DisplayMode
{
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    int m_iBitsPerPixel;
    unsigned int m_uiFormat;
    std::vector<unsigned int> m_kRefreshRates;
};

struct NiDX8DisplayFormat
{
    unsigned int m_uiFormat;
    bool m_bWindowed;
    bool m_bFullscreen;
    // Back-buffer format -> the depth/stencil formats that work with it, in candidate order.
    std::map<unsigned int, std::vector<unsigned int>> m_kDepthStencil;
};

class NiDX8DeviceDesc
{
public:
    NiDX8DeviceDesc(NiDX8Direct3D* pkD3D, unsigned int uiAdapter, unsigned int uiDeviceType,
                    unsigned int uiCurrentFormat);

    bool IsValid() const { return m_kCaps.DeviceType != 0; }
    unsigned int GetDeviceType() const { return m_uiDeviceType; }
    const NiD3D::Caps& GetCaps() const { return m_kCaps; }
    bool CanRenderWindowed() const { return m_bCanRenderWindowed; }
    const std::vector<NiDX8DisplayFormat>& GetDisplayFormats() const { return m_kFormats; }
    const NiDX8DisplayFormat* FindDisplayFormat(unsigned int uiFormat) const;

    // Frame-buffer format index 1-11 (R8G8B8 .. X4R4G4B4), or 0.
    unsigned int ChooseFrameBufferFormat(bool bWindowed, int iBits) const;
    // The closest depth/stencil format, later candidates winning ties; 0 when none.
    unsigned int ChooseDepthStencilFormat(unsigned int uiDisplayFormat, unsigned int uiBackBufferFormat,
                                          unsigned int uiDepthBits, unsigned int uiStencilBits) const;

    // The depth/stencil candidates in the order they are tried.
    static constexpr unsigned int DEPTH_CANDIDATE_COUNT = 7;
    static unsigned int DepthCandidate(unsigned int uiIndex);

private:
    void FillDisplayFormat(NiDX8Direct3D* pkD3D, unsigned int uiAdapter, NiDX8DisplayFormat& kFormat);

    unsigned int m_uiDeviceType;
    NiD3D::Caps m_kCaps;
    std::vector<NiDX8DisplayFormat> m_kFormats;
    bool m_bCanRenderWindowed;
};

class NiDX8AdapterDesc
{
public:
    NiDX8AdapterDesc(NiDX8Direct3D* pkD3D, unsigned int uiAdapter);
    ~NiDX8AdapterDesc();
    NiDX8AdapterDesc(const NiDX8AdapterDesc&) = delete;
    NiDX8AdapterDesc& operator=(const NiDX8AdapterDesc&) = delete;

    unsigned int GetAdapter() const { return m_uiAdapter; }
    const NiD3D::AdapterIdentifier& GetIdentifier() const { return m_kIdentifier; }
    const std::vector<NiDX8DisplayMode>& GetModes() const { return m_kModes; }
    // HAL or REF; none for another type.
    const NiDX8DeviceDesc* GetDevice(unsigned int uiDeviceType) const;
    // The mode of that format and size, the refresh rate settled to the closest listed one
    // unless it is 0 or unlimited; none when no such mode exists.
    const NiDX8DisplayMode* FindDisplayMode(unsigned int uiFormat, unsigned int uiWidth,
                                            unsigned int uiHeight, unsigned int& uiRefreshRate) const;

private:
    unsigned int m_uiAdapter;
    NiD3D::AdapterIdentifier m_kIdentifier;
    std::vector<NiDX8DisplayMode> m_kModes;
    NiDX8DeviceDesc* m_pkHal;
    NiDX8DeviceDesc* m_pkRef;
};

class NiDX8SystemDesc
{
public:
    explicit NiDX8SystemDesc(NiDX8Direct3D* pkD3D);
    ~NiDX8SystemDesc();
    NiDX8SystemDesc(const NiDX8SystemDesc&) = delete;
    NiDX8SystemDesc& operator=(const NiDX8SystemDesc&) = delete;

    unsigned int GetAdapterCount() const { return static_cast<unsigned int>(m_kAdapters.size()); }
    const NiDX8AdapterDesc* GetAdapter(unsigned int uiAdapter) const;

private:
    std::vector<NiDX8AdapterDesc*> m_kAdapters;
};
