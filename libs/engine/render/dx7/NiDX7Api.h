// The DirectDraw 7 and Direct3D 7 numbers the Direct3D 7 renderer speaks: flags, state ids,
// capability bits, result codes and the plain records of its calls, with the values of the
// public interfaces. The renderer's logic uses only these, so it compiles and is tested without
// a system header; the Windows adapter (win32/) checks every value against the real headers.
#pragma once

#include "libs/engine/render/common/NiD3DRecords.h"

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

// Surface description flags (SD_*).
enum : unsigned int
{
    SD_CAPS = 0x1,
    SD_HEIGHT = 0x2,
    SD_WIDTH = 0x4,
    SD_PITCH = 0x8,
    SD_BACKBUFFERCOUNT = 0x20,
    SD_PIXELFORMAT = 0x1000,
    SD_MIPMAPCOUNT = 0x20000,
    SD_TEXTURESTAGE = 0x100000
};

// Surface capabilities (SCAPS_*).
enum : unsigned int
{
    SCAPS_BACKBUFFER = 0x4,
    SCAPS_COMPLEX = 0x8,
    SCAPS_FLIP = 0x10,
    SCAPS_OFFSCREENPLAIN = 0x40,
    SCAPS_PRIMARYSURFACE = 0x200,
    SCAPS_SYSTEMMEMORY = 0x800,
    SCAPS_TEXTURE = 0x1000,
    SCAPS_3DDEVICE = 0x2000,
    SCAPS_VIDEOMEMORY = 0x4000,
    SCAPS_ZBUFFER = 0x20000,
    SCAPS_MIPMAP = 0x400000,
    SCAPS_LOCALVIDMEM = 0x10000000,
    SCAPS_NONLOCALVIDMEM = 0x20000000
};

// Pixel format flags (PF_*).
enum : unsigned int
{
    PF_ALPHAPIXELS = 0x1,
    PF_FOURCC = 0x4,
    PF_PALETTEINDEXED8 = 0x20,
    PF_RGB = 0x40,
    PF_ZBUFFER = 0x400,
    PF_ZPIXELS = 0x2000,
    PF_STENCILBUFFER = 0x4000
};

// Cooperative levels (SCL_*).
enum : unsigned int
{
    SCL_FULLSCREEN = 0x1,
    SCL_ALLOWREBOOT = 0x2,
    SCL_NORMAL = 0x8,
    SCL_EXCLUSIVE = 0x10,
    SCL_SETFOCUSWINDOW = 0x80,
    SCL_CREATEDEVICEWINDOW = 0x200,
    SCL_MULTITHREADED = 0x400,
    SCL_FPUPRESERVE = 0x1000
};

// DirectDraw capabilities, locks, blits, palettes, bit depths, enumeration.
enum : unsigned int
{
    CAPS_3D = 0x1,
    CAPS2_CANRENDERWINDOWED = 0x80000,
    LOCK_WAIT = 0x1,
    LOCK_READONLY = 0x10,
    LOCK_WRITEONLY = 0x20,
    LOCK_DISCARDCONTENTS = 0x2000,
    BLT_DDFX = 0x800,
    BLT_WAIT = 0x1000000,
    BLTFX_NOTEARING = 0x8,
    FLIP_WAIT = 0x1,
    PCAPS_8BIT = 0x4,
    PCAPS_ALLOW256 = 0x40,
    BD_16 = 0x400,
    BD_32 = 0x100,
    ENUM_ALL = 0x7 // attached and detached secondary devices, non-display devices
};

// Direct3D 7 device capabilities.
enum : unsigned int
{
    DEVCAPS_TEXTUREVIDEOMEMORY = 0x200,
    DEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000,
    DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000,
    DEVCAPS_HWRASTERIZATION = 0x80000,
    PTEXTURECAPS_PERSPECTIVE = 0x1,
    PTEXTURECAPS_SQUAREONLY = 0x20,
    PTEXTURECAPS_PROJECTED = 0x400,
    PSHADECAPS_COLORGOURAUDRGB = 0x8,
    PRASTERCAPS_FOGTABLE = 0x100,
    PRASTERCAPS_WBUFFER = 0x40000,
    PRASTERCAPS_WFOG = 0x100000,
    PTBLENDCAPS_DECALALPHA = 0x4,
    PTBLENDCAPS_MODULATEALPHA = 0x8,
    TEXOPCAPS_SELECTARG2 = 0x4
};

// Clear flags, transform kinds, z-buffer modes.
enum : unsigned int
{
    CLEARFLAG_TARGET = 0x1,
    CLEARFLAG_ZBUFFER = 0x2,
    CLEARFLAG_STENCIL = 0x4,
    TS_WORLD = 1,
    TS_VIEW = 2,
    TS_PROJECTION = 3,
    TS_TEXTURE0 = 16,
    ZB_FALSE = 0,
    ZB_TRUE = 1,
    ZB_USEW = 2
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
    RS_WRAP0 = 128,
    RS_WRAP1 = 129,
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

// Vertex buffers, vertex formats (D3DFVF_*) and primitive types (D3DPT_*).
enum : unsigned int
{
    VBCAPS_SYSTEMMEMORY = 0x800,
    VBCAPS_WRITEONLY = 0x10000,
    FVF_XYZ = 0x2,
    FVF_XYZRHW = 0x4,
    FVF_NORMAL = 0x10,
    FVF_DIFFUSE = 0x40,
    FVF_TEXCOUNT_SHIFT = 8,
    FVF_TEX1 = 0x100,
    FVF_TEX2 = 0x200,
    PT_LINELIST = 2,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6
};

// Texture-stage states (D3DTSS_*) and their values.
enum : unsigned int
{
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
    TSS_ADDRESS = 12,
    TSS_ADDRESSU = 13,
    TSS_ADDRESSV = 14,
    TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
    TSS_MIPFILTER = 18,
    TSS_TEXTURETRANSFORMFLAGS = 24,
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_ADD = 7,
    TOP_BLENDTEXTUREALPHA = 13,
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TCI_CAMERASPACEPOSITION = 0x20000,
    TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    TTFF_DISABLE = 0,
    TTFF_COUNT2 = 2,
    TTFF_COUNT3 = 3,
    TTFF_PROJECTED = 0x100,
    TADDRESS_WRAP = 1,
    TADDRESS_CLAMP = 3,
    TFG_POINT = 1,
    TFG_LINEAR = 2,
    TFN_POINT = 1,
    TFN_LINEAR = 2,
    TFP_NONE = 1,
    TFP_POINT = 2,
    TFP_LINEAR = 3,
    PTFILTERCAPS_NEAREST = 0x1,
    PTFILTERCAPS_LINEAR = 0x2,
    PTFILTERCAPS_MIPNEAREST = 0x4,
    PTFILTERCAPS_MIPLINEAR = 0x8,
    PTFILTERCAPS_LINEARMIPNEAREST = 0x10,
    PTFILTERCAPS_LINEARMIPLINEAR = 0x20,
    PTFILTERCAPS_MINFPOINT = 0x100,
    PTFILTERCAPS_MAGFPOINT = 0x1000000,
    // Any of the per-filter (min, mip, mag) bits.
    PTFILTERCAPS_PERFILTER = 0x1f030700,
    PTFILTERCAPS_MAGFLINEAR = 0x2000000,
    PTFILTERCAPS_MINFLINEAR = 0x200,
    PTFILTERCAPS_MIPFLINEAR = 0x20000,
    PTFILTERCAPS_MIPFPOINT = 0x10000,
    PTADDRESSCAPS_INDEPENDENTUV = 0x10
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

// D3DVERTEXBUFFERDESC.
struct VertexBufferDesc
{
    std::uint32_t dwSize;
    std::uint32_t dwCaps;
    std::uint32_t dwFVF;
    std::uint32_t dwNumVertices;
};

// D3DMATERIAL7 and D3DLIGHT7 have the layout Direct3D 8 gives its own records.
using NiD3DCommon::ColorValue;
using NiD3DCommon::Light;
using NiD3DCommon::Material;
} // namespace NiDD7
