// The DirectDraw 7 and Direct3D 7 numbers the Direct3D 7 renderer speaks: flags, state ids,
// capability bits, result codes and the plain records of its calls, with the values of the
// public interfaces. The renderer's logic uses only these, so it compiles and is tested without
// a system header; the Windows adapter (win32/) checks every value against the real headers.
#pragma once

#include "engine/render/common/NiD3DRecords.h"

#include <cstdint>

namespace NiDD7
{
typedef std::int32_t Result;

constexpr Result Code(std::uint32_t uiCode)
{
    return static_cast<Result>(uiCode);
}
constexpr bool Failed(Result iResult)
{
    return iResult < 0;
}
// DirectDraw's result codes: facility 0x876, severity set.
constexpr Result DDCode(unsigned int uiCode)
{
    return Code(0x88760000u | uiCode);
}

enum : std::uint32_t
{
    ERR_GENERIC = 0x80004005u,
    ERR_INVALIDPARAMS = 0x80070057u
};
constexpr Result ERR_NOTFOUND = DDCode(255);
constexpr Result ERR_OUTOFVIDEOMEMORY = DDCode(380);
constexpr Result ERR_SURFACELOST = DDCode(450);
constexpr Result ERR_WASSTILLDRAWING = DDCode(540);

// Surface description flags (DDSD_*).
enum : unsigned int
{
    DDSD_CAPS = 0x1,
    DDSD_HEIGHT = 0x2,
    DDSD_WIDTH = 0x4,
    DDSD_PITCH = 0x8,
    DDSD_BACKBUFFERCOUNT = 0x20,
    DDSD_PIXELFORMAT = 0x1000,
    DDSD_MIPMAPCOUNT = 0x20000,
    DDSD_TEXTURESTAGE = 0x100000
};

// Surface capabilities (DDSCAPS_*).
enum : unsigned int
{
    DDSCAPS_BACKBUFFER = 0x4,
    DDSCAPS_COMPLEX = 0x8,
    DDSCAPS_FLIP = 0x10,
    DDSCAPS_OFFSCREENPLAIN = 0x40,
    DDSCAPS_PRIMARYSURFACE = 0x200,
    DDSCAPS_SYSTEMMEMORY = 0x800,
    DDSCAPS_TEXTURE = 0x1000,
    DDSCAPS_3DDEVICE = 0x2000,
    DDSCAPS_VIDEOMEMORY = 0x4000,
    DDSCAPS_ZBUFFER = 0x20000,
    DDSCAPS_MIPMAP = 0x400000,
    DDSCAPS_LOCALVIDMEM = 0x10000000,
    DDSCAPS_NONLOCALVIDMEM = 0x20000000
};

// Pixel format flags (DDPF_*).
enum : unsigned int
{
    DDPF_ALPHAPIXELS = 0x1,
    DDPF_FOURCC = 0x4,
    DDPF_PALETTEINDEXED8 = 0x20,
    DDPF_RGB = 0x40,
    DDPF_ZBUFFER = 0x400,
    DDPF_ZPIXELS = 0x2000,
    DDPF_STENCILBUFFER = 0x4000
};

// Cooperative levels (DDSCL_*).
enum : unsigned int
{
    DDSCL_FULLSCREEN = 0x1,
    DDSCL_ALLOWREBOOT = 0x2,
    DDSCL_NORMAL = 0x8,
    DDSCL_EXCLUSIVE = 0x10,
    DDSCL_SETFOCUSWINDOW = 0x80,
    DDSCL_CREATEDEVICEWINDOW = 0x200,
    DDSCL_MULTITHREADED = 0x400,
    DDSCL_FPUPRESERVE = 0x1000
};

// DirectDraw capabilities, locks, blits, palettes, bit depths, enumeration.
enum : unsigned int
{
    DDCAPS_3D = 0x1,
    DDCAPS2_CANRENDERWINDOWED = 0x80000,
    DDLOCK_WAIT = 0x1,
    DDLOCK_READONLY = 0x10,
    DDLOCK_WRITEONLY = 0x20,
    DDLOCK_DISCARDCONTENTS = 0x2000,
    DDBLT_DDFX = 0x800,
    DDBLT_WAIT = 0x1000000,
    DDBLTFX_NOTEARING = 0x8,
    DDFLIP_WAIT = 0x1,
    DDPCAPS_8BIT = 0x4,
    DDPCAPS_ALLOW256 = 0x40,
    DDBD_16 = 0x400,
    DDBD_32 = 0x100,
    DDENUM_ALL = 0x7 // attached and detached secondary devices, non-display devices
};

// Direct3D 7 device capabilities.
enum : unsigned int
{
    D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x200,
    D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000,
    D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000,
    D3DDEVCAPS_HWRASTERIZATION = 0x80000,
    D3DPTEXTURECAPS_PERSPECTIVE = 0x1,
    D3DPTEXTURECAPS_SQUAREONLY = 0x20,
    D3DPTEXTURECAPS_PROJECTED = 0x400,
    D3DPSHADECAPS_COLORGOURAUDRGB = 0x8,
    D3DPRASTERCAPS_FOGTABLE = 0x100,
    D3DPRASTERCAPS_WBUFFER = 0x40000,
    D3DPRASTERCAPS_WFOG = 0x100000,
    D3DPTBLENDCAPS_MODULATEALPHA = 0x8
};

// Clear flags, transform kinds, z-buffer modes.
enum : unsigned int
{
    D3DCLEAR_TARGET = 0x1,
    D3DCLEAR_ZBUFFER = 0x2,
    D3DCLEAR_STENCIL = 0x4,
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
    D3DZB_USEW = 2
};

// Render states (D3DRENDERSTATE_*) and their values.
enum : unsigned int
{
    RS_ANTIALIAS = 2,
    RS_TEXTUREPERSPECTIVE = 4,
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_MONOENABLE = 11,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_LASTPIXEL = 16,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_STIPPLEDALPHA = 33,
    RS_FOGCOLOR = 34,
    RS_FOGTABLEMODE = 35,
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_STIPPLEENABLE = 39,
    RS_COLORKEYENABLE = 41,
    RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_FOGVERTEXMODE = 140,
    RS_NORMALIZENORMALS = 143,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RENDER_STATE_COUNT = 160,

    FILL_WIREFRAME = 2,
    FILL_SOLID = 3,
    SHADE_FLAT = 1,
    SHADE_GOURAUD = 2,
    FOG_NONE = 0,
    FOG_LINEAR = 3
};

// Direct3D 7 device kinds; the adapter turns each into its interface id.
enum : unsigned int
{
    DEVICE_RGB = 0, // software rasteriser
    DEVICE_HAL,
    DEVICE_TNLHAL
};

struct Guid
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

// DDPIXELFORMAT (32 bytes). For a z format the bit count field holds the z bits and the red mask
// field the stencil bits.
struct PixelFormat
{
    std::uint32_t dwSize;
    std::uint32_t dwFlags;
    std::uint32_t dwFourCC;
    std::uint32_t dwRGBBitCount;
    std::uint32_t dwRBitMask;
    std::uint32_t dwGBitMask;
    std::uint32_t dwBBitMask;
    std::uint32_t dwRGBAlphaBitMask;

    std::uint32_t ZBufferBitDepth() const { return dwRGBBitCount; }
    std::uint32_t StencilBitDepth() const { return dwRBitMask; }
};

struct SurfaceCaps
{
    std::uint32_t dwCaps;
    std::uint32_t dwCaps2;
    std::uint32_t dwCaps3;
    std::uint32_t dwCaps4;
};

// The fields of DDSURFACEDESC2 the renderer reads or fills.
struct SurfaceDesc
{
    std::uint32_t dwFlags;
    std::uint32_t dwHeight;
    std::uint32_t dwWidth;
    std::int32_t lPitch;
    std::uint32_t dwBackBufferCount;
    std::uint32_t dwMipMapCount;
    void* lpSurface;
    PixelFormat ddpfPixelFormat;
    SurfaceCaps ddsCaps;
    std::uint32_t dwTextureStage;
};

// The fields of DDCAPS the renderer reads.
struct DDCaps
{
    std::uint32_t dwCaps;
    std::uint32_t dwCaps2;
};

struct Rect
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The fields of D3DDEVICEDESC7 the renderer reads (triangle capabilities flattened).
struct DeviceDesc
{
    std::uint32_t dwDevCaps;
    std::uint32_t dwRasterCaps;
    std::uint32_t dwShadeCaps;
    std::uint32_t dwTextureCaps;
    std::uint32_t dwTextureFilterCaps;
    std::uint32_t dwTextureBlendCaps;
    std::uint32_t dwTextureAddressCaps;
    std::uint32_t dwSrcBlendCaps;
    std::uint32_t dwDestBlendCaps;
    std::uint32_t dwDeviceRenderBitDepth;
    std::uint32_t dwDeviceZBufferBitDepth;
    std::uint32_t dwMaxTextureWidth;
    std::uint32_t dwMaxTextureHeight;
    std::uint32_t dwTextureOpCaps;
    std::uint16_t wMaxTextureBlendStages;
    std::uint16_t wMaxSimultaneousTextures;
    std::uint32_t dwMaxActiveLights;
};

// D3DVIEWPORT7.
struct Viewport
{
    std::uint32_t dwX;
    std::uint32_t dwY;
    std::uint32_t dwWidth;
    std::uint32_t dwHeight;
    float dvMinZ;
    float dvMaxZ;
};

// D3DMATERIAL7 and D3DLIGHT7 have the layout Direct3D 8 gives its own records.
using NiD3DCommon::ColorValue;
using NiD3DCommon::Light;
using NiD3DCommon::Material;
} // namespace NiDD7
