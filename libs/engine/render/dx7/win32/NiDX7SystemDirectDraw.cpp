// The renderer's DirectDraw 7 / Direct3D 7 face over the real interfaces: "DDRAW.DLL" is loaded
// on first use, its drivers enumerated through "DirectDrawEnumerateExA" (or
// "DirectDrawEnumerateA") and DirectDraw created through "DirectDrawCreateEx"; every call of the
// face is forwarded to the interface it stands for. The numbers of NiDX7Api.h and the shared
// state tables are checked here against the system headers.
#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/win32/NiPresentWindow.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"

#include <windows.h>

#include <d3d.h>
#include <ddraw.h>

#include <cstddef>
#include <cstring>

namespace
{
using namespace NiDD7;

// Both values are converted to unsigned int, so an enumerator, a macro and a DWORD constant can be
// compared without sign or enum mismatch. Being constexpr, it runs inside the static_asserts
// below, so a number that differs from the system header stops the build and costs nothing at run
// time.
constexpr bool Same(unsigned int uiOurs, unsigned int uiSystem)
{
    return uiOurs == uiSystem;
}

// Result codes are compared directly, not through Same, because HRESULTs are signed. The methods
// below return the interface's HRESULT as a Result with no translation, so a caller that tests for
// ERR_SURFACELOST or ERR_WASSTILLDRAWING depends on these equalities.
static_assert(ERR_NOTFOUND == DDERR_NOTFOUND && ERR_OUTOFVIDEOMEMORY == DDERR_OUTOFVIDEOMEMORY &&
                  ERR_SURFACELOST == DDERR_SURFACELOST && ERR_WASSTILLDRAWING == DDERR_WASSTILLDRAWING &&
                  Code(ERR_GENERIC) == DDERR_GENERIC && Code(ERR_INVALIDPARAMS) == DDERR_INVALIDPARAMS,
              "result codes");
// ToSystem and FromSystem copy dwFlags as one word, so each bit has to mean the same on both
// sides. A differing bit would make DirectDraw read a member that was not filled in, or ignore one
// that was.
static_assert(Same(NiDD7::SD_CAPS, DDSD_CAPS) && Same(NiDD7::SD_HEIGHT, DDSD_HEIGHT) &&
                  Same(NiDD7::SD_WIDTH, DDSD_WIDTH) && Same(NiDD7::SD_PITCH, DDSD_PITCH) &&
                  Same(NiDD7::SD_BACKBUFFERCOUNT, DDSD_BACKBUFFERCOUNT) &&
                  Same(NiDD7::SD_PIXELFORMAT, DDSD_PIXELFORMAT) &&
                  Same(NiDD7::SD_MIPMAPCOUNT, DDSD_MIPMAPCOUNT) &&
                  Same(NiDD7::SD_TEXTURESTAGE, DDSD_TEXTURESTAGE),
              "surface description flags");
// Capability words cross in both directions: as requests in CreateSurface and GetAttachedSurface,
// and as answers in GetSurfaceDesc. Neither direction remaps bits.
static_assert(Same(NiDD7::SCAPS_BACKBUFFER, DDSCAPS_BACKBUFFER) && Same(NiDD7::SCAPS_COMPLEX, DDSCAPS_COMPLEX) &&
                  Same(NiDD7::SCAPS_FLIP, DDSCAPS_FLIP) &&
                  Same(NiDD7::SCAPS_OFFSCREENPLAIN, DDSCAPS_OFFSCREENPLAIN) &&
                  Same(NiDD7::SCAPS_PRIMARYSURFACE, DDSCAPS_PRIMARYSURFACE) &&
                  Same(NiDD7::SCAPS_SYSTEMMEMORY, DDSCAPS_SYSTEMMEMORY) &&
                  Same(NiDD7::SCAPS_TEXTURE, DDSCAPS_TEXTURE) && Same(NiDD7::SCAPS_3DDEVICE, DDSCAPS_3DDEVICE) &&
                  Same(NiDD7::SCAPS_VIDEOMEMORY, DDSCAPS_VIDEOMEMORY) &&
                  Same(NiDD7::SCAPS_ZBUFFER, DDSCAPS_ZBUFFER) && Same(NiDD7::SCAPS_MIPMAP, DDSCAPS_MIPMAP) &&
                  Same(NiDD7::SCAPS_LOCALVIDMEM, DDSCAPS_LOCALVIDMEM) &&
                  Same(NiDD7::SCAPS_NONLOCALVIDMEM, DDSCAPS_NONLOCALVIDMEM),
              "surface capabilities");
// Pixel formats are copied with memcpy or viewed through a cast, so their flag bits reach the
// renderer exactly as the driver wrote them.
static_assert(Same(NiDD7::PF_ALPHAPIXELS, DDPF_ALPHAPIXELS) && Same(NiDD7::PF_FOURCC, DDPF_FOURCC) &&
                  Same(NiDD7::PF_PALETTEINDEXED8, DDPF_PALETTEINDEXED8) && Same(NiDD7::PF_RGB, DDPF_RGB) &&
                  Same(NiDD7::PF_ZBUFFER, DDPF_ZBUFFER) && Same(NiDD7::PF_ZPIXELS, DDPF_ZPIXELS) &&
                  Same(NiDD7::PF_STENCILBUFFER, DDPF_STENCILBUFFER),
              "pixel format flags");
// SetCooperativeLevel hands these flags on unchanged and also tests the caller's word against the
// system's DDSCL_EXCLUSIVE, which works only while both sets of numbers agree.
static_assert(Same(NiDD7::SCL_FULLSCREEN, DDSCL_FULLSCREEN) && Same(NiDD7::SCL_ALLOWREBOOT, DDSCL_ALLOWREBOOT) &&
                  Same(NiDD7::SCL_NORMAL, DDSCL_NORMAL) && Same(NiDD7::SCL_EXCLUSIVE, DDSCL_EXCLUSIVE) &&
                  Same(NiDD7::SCL_SETFOCUSWINDOW, DDSCL_SETFOCUSWINDOW) &&
                  Same(NiDD7::SCL_CREATEDEVICEWINDOW, DDSCL_CREATEDEVICEWINDOW) &&
                  Same(NiDD7::SCL_MULTITHREADED, DDSCL_MULTITHREADED) &&
                  Same(NiDD7::SCL_FPUPRESERVE, DDSCL_FPUPRESERVE),
              "cooperative levels");
// ENUM_ALL is checked against a combination of three system flags, 1 | 2 | 4 = 7: attached
// secondary, detached secondary and non-display devices. EnumerateDrivers passes it to the
// extended enumeration.
static_assert(Same(NiDD7::CAPS_3D, DDCAPS_3D) && Same(NiDD7::CAPS2_CANRENDERWINDOWED, DDCAPS2_CANRENDERWINDOWED) &&
                  Same(NiDD7::LOCK_WAIT, DDLOCK_WAIT) && Same(NiDD7::LOCK_READONLY, DDLOCK_READONLY) &&
                  Same(NiDD7::LOCK_WRITEONLY, DDLOCK_WRITEONLY) &&
                  Same(NiDD7::LOCK_DISCARDCONTENTS, DDLOCK_DISCARDCONTENTS) &&
                  Same(NiDD7::BLT_DDFX, DDBLT_DDFX) && Same(NiDD7::BLT_WAIT, DDBLT_WAIT) &&
                  Same(NiDD7::BLTFX_NOTEARING, DDBLTFX_NOTEARING) && Same(NiDD7::FLIP_WAIT, DDFLIP_WAIT) &&
                  Same(NiDD7::PCAPS_8BIT, DDPCAPS_8BIT) && Same(NiDD7::PCAPS_ALLOW256, DDPCAPS_ALLOW256) &&
                  Same(NiDD7::BD_16, DDBD_16) && Same(NiDD7::BD_32, DDBD_32) &&
                  Same(NiDD7::ENUM_ALL, DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                                              DDENUM_NONDISPLAYDEVICES),
              "DirectDraw flags");
// These bits travel from the driver to the renderer: FromSystem copies whole capability words into
// DeviceDesc, and the renderer tests them with its own constants.
static_assert(Same(NiDD7::DEVCAPS_TEXTUREVIDEOMEMORY, D3DDEVCAPS_TEXTUREVIDEOMEMORY) &&
                  Same(NiDD7::DEVCAPS_SEPARATETEXTUREMEMORIES, D3DDEVCAPS_SEPARATETEXTUREMEMORIES) &&
                  Same(NiDD7::DEVCAPS_HWTRANSFORMANDLIGHT, D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
                  Same(NiDD7::DEVCAPS_HWRASTERIZATION, D3DDEVCAPS_HWRASTERIZATION) &&
                  Same(NiDD7::PTEXTURECAPS_PERSPECTIVE, D3DPTEXTURECAPS_PERSPECTIVE) &&
                  Same(NiDD7::PTEXTURECAPS_SQUAREONLY, D3DPTEXTURECAPS_SQUAREONLY) &&
                  Same(NiDD7::PTEXTURECAPS_PROJECTED, D3DPTEXTURECAPS_PROJECTED) &&
                  Same(NiDD7::PSHADECAPS_COLORGOURAUDRGB, D3DPSHADECAPS_COLORGOURAUDRGB) &&
                  Same(NiDD7::PRASTERCAPS_FOGTABLE, D3DPRASTERCAPS_FOGTABLE) &&
                  Same(NiDD7::PRASTERCAPS_WBUFFER, D3DPRASTERCAPS_WBUFFER) &&
                  Same(NiDD7::PRASTERCAPS_WFOG, D3DPRASTERCAPS_WFOG) &&
                  Same(NiDD7::PTBLENDCAPS_MODULATEALPHA, D3DPTBLENDCAPS_MODULATEALPHA) &&
                  Same(NiDD7::PTBLENDCAPS_DECALALPHA, D3DPTBLENDCAPS_DECALALPHA) &&
                  Same(NiDD7::TEXOPCAPS_SELECTARG2, D3DTEXOPCAPS_SELECTARG2),
              "device capabilities");
// Clear and SetTransform forward these numbers, SetTransform with just a cast to the system's enum
// type. A wrong transform number would silently set another matrix.
static_assert(Same(NiDD7::CLEARFLAG_TARGET, D3DCLEAR_TARGET) && Same(NiDD7::CLEARFLAG_ZBUFFER, D3DCLEAR_ZBUFFER) &&
                  Same(NiDD7::CLEARFLAG_STENCIL, D3DCLEAR_STENCIL) &&
                  Same(NiDD7::TS_WORLD, D3DTRANSFORMSTATE_WORLD) &&
                  Same(NiDD7::TS_VIEW, D3DTRANSFORMSTATE_VIEW) &&
                  Same(NiDD7::TS_PROJECTION, D3DTRANSFORMSTATE_PROJECTION) &&
                  Same(NiDD7::TS_TEXTURE0, D3DTRANSFORMSTATE_TEXTURE0) &&
                  Same(NiDD7::ZB_FALSE, D3DZB_FALSE) && Same(NiDD7::ZB_TRUE, D3DZB_TRUE) &&
                  Same(NiDD7::ZB_USEW, D3DZB_USEW),
              "clear flags, transforms, z modes");
// SetRenderState casts the state number straight to D3DRENDERSTATETYPE, so an RS_ constant has to
// be the system's own number. A new RS_ constant needs an entry in one of these two lists to get
// the same guarantee.
static_assert(Same(RS_ANTIALIAS, D3DRENDERSTATE_ANTIALIAS) &&
                  Same(RS_TEXTUREPERSPECTIVE, D3DRENDERSTATE_TEXTUREPERSPECTIVE) &&
                  Same(RS_ZENABLE, D3DRENDERSTATE_ZENABLE) && Same(RS_FILLMODE, D3DRENDERSTATE_FILLMODE) &&
                  Same(RS_SHADEMODE, D3DRENDERSTATE_SHADEMODE) && Same(RS_MONOENABLE, D3DRENDERSTATE_MONOENABLE) &&
                  Same(RS_ZWRITEENABLE, D3DRENDERSTATE_ZWRITEENABLE) &&
                  Same(RS_ALPHATESTENABLE, D3DRENDERSTATE_ALPHATESTENABLE) &&
                  Same(RS_LASTPIXEL, D3DRENDERSTATE_LASTPIXEL) && Same(RS_SRCBLEND, D3DRENDERSTATE_SRCBLEND) &&
                  Same(RS_DESTBLEND, D3DRENDERSTATE_DESTBLEND) && Same(RS_CULLMODE, D3DRENDERSTATE_CULLMODE) &&
                  Same(RS_ZFUNC, D3DRENDERSTATE_ZFUNC) && Same(RS_ALPHAREF, D3DRENDERSTATE_ALPHAREF) &&
                  Same(RS_ALPHAFUNC, D3DRENDERSTATE_ALPHAFUNC) &&
                  Same(RS_DITHERENABLE, D3DRENDERSTATE_DITHERENABLE) &&
                  Same(RS_ALPHABLENDENABLE, D3DRENDERSTATE_ALPHABLENDENABLE) &&
                  Same(RS_FOGENABLE, D3DRENDERSTATE_FOGENABLE) &&
                  Same(RS_SPECULARENABLE, D3DRENDERSTATE_SPECULARENABLE) &&
                  Same(RS_STIPPLEDALPHA, D3DRENDERSTATE_STIPPLEDALPHA) && Same(RS_FOGCOLOR, D3DRENDERSTATE_FOGCOLOR) &&
                  Same(RS_FOGTABLEMODE, D3DRENDERSTATE_FOGTABLEMODE) &&
                  Same(RS_FOGSTART, D3DRENDERSTATE_FOGSTART) && Same(RS_FOGEND, D3DRENDERSTATE_FOGEND),
              "render states");
static_assert(Same(RS_STIPPLEENABLE, D3DRENDERSTATE_STIPPLEENABLE) &&
                  Same(RS_COLORKEYENABLE, D3DRENDERSTATE_COLORKEYENABLE) &&
                  Same(RS_RANGEFOGENABLE, D3DRENDERSTATE_RANGEFOGENABLE) &&
                  Same(RS_STENCILENABLE, D3DRENDERSTATE_STENCILENABLE) &&
                  Same(RS_STENCILFAIL, D3DRENDERSTATE_STENCILFAIL) &&
                  Same(RS_STENCILZFAIL, D3DRENDERSTATE_STENCILZFAIL) &&
                  Same(RS_STENCILPASS, D3DRENDERSTATE_STENCILPASS) &&
                  Same(RS_STENCILFUNC, D3DRENDERSTATE_STENCILFUNC) && Same(RS_STENCILREF, D3DRENDERSTATE_STENCILREF) &&
                  Same(RS_STENCILMASK, D3DRENDERSTATE_STENCILMASK) && Same(RS_LIGHTING, D3DRENDERSTATE_LIGHTING) &&
                  Same(RS_AMBIENT, D3DRENDERSTATE_AMBIENT) && Same(RS_FOGVERTEXMODE, D3DRENDERSTATE_FOGVERTEXMODE) &&
                  Same(RS_NORMALIZENORMALS, D3DRENDERSTATE_NORMALIZENORMALS) &&
                  Same(RS_DIFFUSEMATERIALSOURCE, D3DRENDERSTATE_DIFFUSEMATERIALSOURCE) &&
                  Same(RS_AMBIENTMATERIALSOURCE, D3DRENDERSTATE_AMBIENTMATERIALSOURCE) &&
                  Same(RS_EMISSIVEMATERIALSOURCE, D3DRENDERSTATE_EMISSIVEMATERIALSOURCE) &&
                  Same(FILL_WIREFRAME, D3DFILL_WIREFRAME) && Same(FILL_SOLID, D3DFILL_SOLID) &&
                  Same(SHADE_FLAT, D3DSHADE_FLAT) && Same(SHADE_GOURAUD, D3DSHADE_GOURAUD) &&
                  Same(FOG_NONE, D3DFOG_NONE) && Same(FOG_LINEAR, D3DFOG_LINEAR),
              "render states");
// The tables both renderers share carry Direct3D 7's numbers too.
static_assert(Same(NiD3DCommon::BLEND_ZERO, D3DBLEND_ZERO) && Same(NiD3DCommon::BLEND_ONE, D3DBLEND_ONE) &&
                  Same(NiD3DCommon::BLEND_SRCCOLOR, D3DBLEND_SRCCOLOR) &&
                  Same(NiD3DCommon::BLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR) &&
                  Same(NiD3DCommon::BLEND_SRCALPHA, D3DBLEND_SRCALPHA) &&
                  Same(NiD3DCommon::BLEND_INVSRCALPHA, D3DBLEND_INVSRCALPHA) &&
                  Same(NiD3DCommon::BLEND_DESTALPHA, D3DBLEND_DESTALPHA) &&
                  Same(NiD3DCommon::BLEND_INVDESTALPHA, D3DBLEND_INVDESTALPHA) &&
                  Same(NiD3DCommon::BLEND_DESTCOLOR, D3DBLEND_DESTCOLOR) &&
                  Same(NiD3DCommon::BLEND_INVDESTCOLOR, D3DBLEND_INVDESTCOLOR) &&
                  Same(NiD3DCommon::BLEND_SRCALPHASAT, D3DBLEND_SRCALPHASAT) &&
                  Same(NiD3DCommon::CMP_NEVER, D3DCMP_NEVER) && Same(NiD3DCommon::CMP_ALWAYS, D3DCMP_ALWAYS) &&
                  Same(NiD3DCommon::CMP_LESSEQUAL, D3DCMP_LESSEQUAL) &&
                  Same(NiD3DCommon::STENCILOP_KEEP, D3DSTENCILOP_KEEP) &&
                  Same(NiD3DCommon::STENCILOP_INVERT, D3DSTENCILOP_INVERT) &&
                  Same(NiD3DCommon::CULL_NONE, D3DCULL_NONE) && Same(NiD3DCommon::CULL_CW, D3DCULL_CW) &&
                  Same(NiD3DCommon::CULL_CCW, D3DCULL_CCW) && Same(NiD3DCommon::LIGHT_POINT, D3DLIGHT_POINT) &&
                  Same(NiD3DCommon::LIGHT_SPOT, D3DLIGHT_SPOT) &&
                  Same(NiD3DCommon::LIGHT_DIRECTIONAL, D3DLIGHT_DIRECTIONAL) &&
                  Same(NiD3DCommon::MCS_MATERIAL, D3DMCS_MATERIAL) && Same(NiD3DCommon::MCS_COLOR1, D3DMCS_COLOR1),
              "shared tables");
// The vertex format word describes the byte layout of a vertex, so a differing bit would make
// Direct3D read vertices at wrong offsets. The texture set count sits above FVF_TEXCOUNT_SHIFT:
// with a shift of 8, one set is 0x100 and two sets are 0x200.
static_assert(Same(NiDD7::VBCAPS_SYSTEMMEMORY, D3DVBCAPS_SYSTEMMEMORY) &&
                  Same(NiDD7::VBCAPS_WRITEONLY, D3DVBCAPS_WRITEONLY) && Same(NiDD7::FVF_XYZ, D3DFVF_XYZ) &&
                  Same(NiDD7::FVF_XYZRHW, D3DFVF_XYZRHW) && Same(NiDD7::FVF_NORMAL, D3DFVF_NORMAL) &&
                  Same(NiDD7::FVF_DIFFUSE, D3DFVF_DIFFUSE) && Same(NiDD7::FVF_TEXCOUNT_SHIFT, D3DFVF_TEXCOUNT_SHIFT) &&
                  Same(NiDD7::FVF_TEX1, D3DFVF_TEX1) && Same(NiDD7::FVF_TEX2, D3DFVF_TEX2) && Same(NiDD7::PT_LINELIST, D3DPT_LINELIST) &&
                  Same(NiDD7::PT_TRIANGLELIST, D3DPT_TRIANGLELIST) &&
                  Same(NiDD7::PT_TRIANGLESTRIP, D3DPT_TRIANGLESTRIP) && Same(NiDD7::PT_TRIANGLEFAN, D3DPT_TRIANGLEFAN),
              "vertex buffers and primitives");
// Magnify, minify and mip filters are three separate enumerations with different numbering: point
// is 1 for TFG and TFN, but 2 for TFP, where 1 means none. Each is therefore checked against its
// own system enum, and one cannot stand in for another.
static_assert(Same(TSS_COLOROP, D3DTSS_COLOROP) && Same(TSS_COLORARG1, D3DTSS_COLORARG1) &&
                  Same(TSS_COLORARG2, D3DTSS_COLORARG2) && Same(TSS_ALPHAOP, D3DTSS_ALPHAOP) &&
                  Same(TSS_ALPHAARG1, D3DTSS_ALPHAARG1) && Same(TSS_ALPHAARG2, D3DTSS_ALPHAARG2) &&
                  Same(TSS_TEXCOORDINDEX, D3DTSS_TEXCOORDINDEX) && Same(TSS_ADDRESS, D3DTSS_ADDRESS) &&
                  Same(TSS_ADDRESSU, D3DTSS_ADDRESSU) && Same(TSS_ADDRESSV, D3DTSS_ADDRESSV) &&
                  Same(TSS_MAGFILTER, D3DTSS_MAGFILTER) && Same(TSS_MINFILTER, D3DTSS_MINFILTER) &&
                  Same(TSS_MIPFILTER, D3DTSS_MIPFILTER) &&
                  Same(TSS_TEXTURETRANSFORMFLAGS, D3DTSS_TEXTURETRANSFORMFLAGS) && Same(TOP_DISABLE, D3DTOP_DISABLE) &&
                  Same(TOP_SELECTARG1, D3DTOP_SELECTARG1) && Same(TOP_SELECTARG2, D3DTOP_SELECTARG2) &&
                  Same(TOP_MODULATE, D3DTOP_MODULATE) && Same(TA_DIFFUSE, D3DTA_DIFFUSE) &&
                  Same(TA_CURRENT, D3DTA_CURRENT) && Same(TA_TEXTURE, D3DTA_TEXTURE) &&
                  Same(TADDRESS_WRAP, D3DTADDRESS_WRAP) && Same(TADDRESS_CLAMP, D3DTADDRESS_CLAMP) &&
                  Same(TFG_POINT, D3DTFG_POINT) && Same(TFG_LINEAR, D3DTFG_LINEAR) && Same(TFN_POINT, D3DTFN_POINT) &&
                  Same(TFN_LINEAR, D3DTFN_LINEAR) && Same(TFP_NONE, D3DTFP_NONE) && Same(TFP_POINT, D3DTFP_POINT) &&
                  Same(TFP_LINEAR, D3DTFP_LINEAR) && Same(PTFILTERCAPS_MAGFLINEAR, D3DPTFILTERCAPS_MAGFLINEAR) &&
                  Same(PTFILTERCAPS_MINFLINEAR, D3DPTFILTERCAPS_MINFLINEAR) &&
                  Same(PTFILTERCAPS_MIPFLINEAR, D3DPTFILTERCAPS_MIPFLINEAR) &&
                  Same(PTFILTERCAPS_MIPFPOINT, D3DPTFILTERCAPS_MIPFPOINT) &&
                  Same(PTADDRESSCAPS_INDEPENDENTUV, D3DPTADDRESSCAPS_INDEPENDENTUV),
              "texture stages");
// Some of these values are made to be combined. A TCI_ value occupies the upper half of the word
// and is or-ed with a texture set index, and TTFF_PROJECTED is or-ed with a count: 256 | 3 = 259
// for projected three-component coordinates.
static_assert(Same(TOP_MODULATE2X, D3DTOP_MODULATE2X) && Same(TOP_ADD, D3DTOP_ADD) &&
                  Same(TOP_BLENDTEXTUREALPHA, D3DTOP_BLENDTEXTUREALPHA) &&
                  Same(TCI_CAMERASPACEPOSITION, D3DTSS_TCI_CAMERASPACEPOSITION) &&
                  Same(TCI_CAMERASPACEREFLECTIONVECTOR, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) &&
                  Same(TTFF_DISABLE, D3DTTFF_DISABLE) && Same(TTFF_COUNT2, D3DTTFF_COUNT2) &&
                  Same(TTFF_COUNT3, D3DTTFF_COUNT3) && Same(TTFF_PROJECTED, D3DTTFF_PROJECTED) &&
                  Same(PTFILTERCAPS_NEAREST, D3DPTFILTERCAPS_NEAREST) &&
                  Same(PTFILTERCAPS_LINEAR, D3DPTFILTERCAPS_LINEAR) &&
                  Same(PTFILTERCAPS_MIPNEAREST, D3DPTFILTERCAPS_MIPNEAREST) &&
                  Same(PTFILTERCAPS_MIPLINEAR, D3DPTFILTERCAPS_MIPLINEAR) &&
                  Same(PTFILTERCAPS_LINEARMIPNEAREST, D3DPTFILTERCAPS_LINEARMIPNEAREST) &&
                  Same(PTFILTERCAPS_LINEARMIPLINEAR, D3DPTFILTERCAPS_LINEARMIPLINEAR) &&
                  Same(PTFILTERCAPS_MINFPOINT, D3DPTFILTERCAPS_MINFPOINT) &&
                  Same(PTFILTERCAPS_MAGFPOINT, D3DPTFILTERCAPS_MAGFPOINT) && Same(RS_WRAP0, D3DRENDERSTATE_WRAP0) &&
                  Same(RS_WRAP1, D3DRENDERSTATE_WRAP1),
              "multi-texture stages and effects");
// CreateVertexBuffer copies this record with memcpy and GetVertexBufferDesc lets the system write
// into it through a cast. Equal size and an equal offset of the last member catch an added,
// removed or resized field, but not two swapped fields of the same size.
static_assert(sizeof(VertexBufferDesc) == sizeof(D3DVERTEXBUFFERDESC) &&
                  offsetof(VertexBufferDesc, dwNumVertices) == offsetof(D3DVERTEXBUFFERDESC, dwNumVertices),
              "vertex buffer description");
// These records are passed by reinterpret_cast or memcpy, so their layout must match byte for
// byte. SurfaceDesc and DeviceDesc are absent because they are converted member by member and may
// be laid out differently.
static_assert(sizeof(PixelFormat) == sizeof(DDPIXELFORMAT) && sizeof(Guid) == sizeof(GUID) &&
                  sizeof(Viewport) == sizeof(D3DVIEWPORT7) && offsetof(Viewport, dvMaxZ) == offsetof(D3DVIEWPORT7, dvMaxZ) &&
                  sizeof(Material) == sizeof(D3DMATERIAL7) && sizeof(Light) == sizeof(D3DLIGHT7) &&
                  offsetof(Light, Phi) == offsetof(D3DLIGHT7, dvPhi) && sizeof(Rect) == sizeof(RECT),
              "record layouts");

// Builds the record that CreateSurface passes to DirectDraw. lpSurface is not carried over, since
// it is an output of Lock, and system members without a counterpart here stay zero. Which members
// DirectDraw looks at is decided by dwFlags, so the caller must set the flag for each one it
// fills.
void ToSystem(const SurfaceDesc& kOurs, DDSURFACEDESC2& kReal)
{
    std::memset(&kReal, 0, sizeof(kReal));
    // DirectDraw uses the size member to recognise the version of a record and rejects one whose
    // size is wrong, so it has to be set after the memset.
    kReal.dwSize = sizeof(kReal);
    kReal.dwFlags = kOurs.dwFlags;
    kReal.dwHeight = kOurs.dwHeight;
    kReal.dwWidth = kOurs.dwWidth;
    kReal.lPitch = kOurs.lPitch;
    kReal.dwBackBufferCount = kOurs.dwBackBufferCount;
    kReal.dwMipMapCount = kOurs.dwMipMapCount;
    // The pixel format has a size member of its own, and it is copied from the caller's record as
    // it stands. Unlike the outer dwSize it is not filled in here, so a caller that sets
    // SD_PIXELFORMAT must have set it.
    std::memcpy(&kReal.ddpfPixelFormat, &kOurs.ddpfPixelFormat, sizeof(kReal.ddpfPixelFormat));
    kReal.ddsCaps.dwCaps = kOurs.ddsCaps.dwCaps;
    kReal.ddsCaps.dwCaps2 = kOurs.ddsCaps.dwCaps2;
    kReal.ddsCaps.dwCaps3 = kOurs.ddsCaps.dwCaps3;
    kReal.ddsCaps.dwCaps4 = kOurs.ddsCaps.dwCaps4;
    kReal.dwTextureStage = kOurs.dwTextureStage;
}

// The reverse copy, used for surfaces, locks and display modes. The target is cleared first, so
// nothing from an earlier use of kOurs survives, and the system's dwSize is not carried across.
void FromSystem(const DDSURFACEDESC2& kReal, SurfaceDesc& kOurs)
{
    std::memset(&kOurs, 0, sizeof(kOurs));
    kOurs.dwFlags = kReal.dwFlags;
    kOurs.dwHeight = kReal.dwHeight;
    kOurs.dwWidth = kReal.dwWidth;
    kOurs.lPitch = kReal.lPitch;
    kOurs.dwBackBufferCount = kReal.dwBackBufferCount;
    // In DDSURFACEDESC2 this member shares its storage with the refresh rate. For a display mode,
    // dwMipMapCount therefore holds the refresh rate: a 75 Hz mode arrives as 75.
    kOurs.dwMipMapCount = kReal.dwMipMapCount;
    // After a successful Lock this is the address of the locked pixels, with rows lPitch bytes
    // apart; the pitch can be larger than width times pixel size.
    kOurs.lpSurface = kReal.lpSurface;
    std::memcpy(&kOurs.ddpfPixelFormat, &kReal.ddpfPixelFormat, sizeof(kOurs.ddpfPixelFormat));
    kOurs.ddsCaps.dwCaps = kReal.ddsCaps.dwCaps;
    kOurs.ddsCaps.dwCaps2 = kReal.ddsCaps.dwCaps2;
    kOurs.ddsCaps.dwCaps3 = kReal.ddsCaps.dwCaps3;
    kOurs.ddsCaps.dwCaps4 = kReal.ddsCaps.dwCaps4;
    kOurs.dwTextureStage = kReal.dwTextureStage;
}

// Returns a copy because the DirectDraw calls take a non-const pointer to the capabilities.
// Callers keep the result in a local variable and pass its address, which leaves their const
// argument untouched.
DDSCAPS2 ToSystem(const SurfaceCaps& kOurs)
{
    DDSCAPS2 kReal;
    std::memset(&kReal, 0, sizeof(kReal));
    kReal.dwCaps = kOurs.dwCaps;
    kReal.dwCaps2 = kOurs.dwCaps2;
    kReal.dwCaps3 = kOurs.dwCaps3;
    kReal.dwCaps4 = kOurs.dwCaps4;
    return kReal;
}

// Unlike the surface version this does not clear kOurs first; it assigns just the members listed.
// VisitDevice therefore zeroes its record beforehand. The raster, shade, texture and blend words
// come from the triangle capabilities; the separate line capabilities are not carried over.
void FromSystem(const D3DDEVICEDESC7& kReal, DeviceDesc& kOurs)
{
    kOurs.dwDevCaps = kReal.dwDevCaps;
    kOurs.dwRasterCaps = kReal.dpcTriCaps.dwRasterCaps;
    kOurs.dwShadeCaps = kReal.dpcTriCaps.dwShadeCaps;
    kOurs.dwTextureCaps = kReal.dpcTriCaps.dwTextureCaps;
    kOurs.dwTextureFilterCaps = kReal.dpcTriCaps.dwTextureFilterCaps;
    kOurs.dwTextureBlendCaps = kReal.dpcTriCaps.dwTextureBlendCaps;
    kOurs.dwTextureAddressCaps = kReal.dpcTriCaps.dwTextureAddressCaps;
    kOurs.dwSrcBlendCaps = kReal.dpcTriCaps.dwSrcBlendCaps;
    kOurs.dwDestBlendCaps = kReal.dpcTriCaps.dwDestBlendCaps;
    kOurs.dwDeviceRenderBitDepth = kReal.dwDeviceRenderBitDepth;
    kOurs.dwDeviceZBufferBitDepth = kReal.dwDeviceZBufferBitDepth;
    kOurs.dwMaxTextureWidth = kReal.dwMaxTextureWidth;
    kOurs.dwMaxTextureHeight = kReal.dwMaxTextureHeight;
    kOurs.dwTextureOpCaps = kReal.dwTextureOpCaps;
    kOurs.wMaxTextureBlendStages = kReal.wMaxTextureBlendStages;
    kOurs.wMaxSimultaneousTextures = kReal.wMaxSimultaneousTextures;
    kOurs.dwMaxActiveLights = kReal.dwMaxActiveLights;
}

// Turns the renderer's device kind into the interface id that CreateDevice and EnumZBufferFormats
// expect.
const GUID& DeviceId(unsigned int uiKind)
{
    if (uiKind == DEVICE_TNLHAL)
        return IID_IDirect3DTnLHalDevice;
    if (uiKind == DEVICE_HAL)
        return IID_IDirect3DHALDevice;
    // Any kind other than the two hardware ones ends here, at the RGB software rasterizer, so an
    // unknown value is not reported as an error.
    return IID_IDirect3DRGBDevice;
}

// One face object over one interface, holding the interface's reference.
template <class Face, class Interface>
class Wrapped : public Face
{
public:
    // Takes over the reference the caller already holds and does not call AddRef on the interface.
    // The face's count starts at 1 for its creator, so one Release on a fresh face destroys it and
    // gives up the interface.
    explicit Wrapped(Interface* pkInterface)
        : m_pkInterface(pkInterface)
    {
    }
    // Counts users of the face only; the interface keeps the single reference the face took over.
    // After one AddRef the face's count is 2 while the interface's own count is unchanged.
    unsigned int AddRef() override { return ++m_uiRefs; }
    // The interface is released just once, when the last user of the face leaves. With a count of
    // 2, the first call returns 1 and touches nothing else; the second reaches 0, releases the
    // interface and deletes the face.
    unsigned int Release() override
    {
        const unsigned int uiRefs = --m_uiRefs;
        if (uiRefs == 0)
        {
            // The interface's own count answers for the object the face stood for.
            const unsigned int uiLeft = m_pkInterface->Release();
            delete this;
            // The remaining count was kept in a local variable because no member may be read after
            // the delete. It can be above 0 while the face is gone, when something else, such as
            // an attachment, still holds the interface; the face pointer is invalid either way.
            return uiLeft;
        }
        return uiRefs;
    }
    // Lends the interface without adding a reference, so the pointer is good only while the face
    // or another holder keeps the interface alive.
    Interface* Get() const { return m_pkInterface; }

protected:
    Interface* m_pkInterface;
    unsigned int m_uiRefs = 1;
};

// Ties a clipper to a window, so that blits through it are limited to the window's visible area.
class Clipper : public Wrapped<NiDX7Clipper, IDirectDrawClipper>
{
public:
    using Wrapped::Wrapped;
    Result SetHWnd(unsigned int uiFlags, void* pvWindow) override
    {
        // The handle goes through NiPresentWindow with true, the same value
        // DirectDraw::SetCooperativeLevel passes when exclusive mode is not requested. The two
        // calls must keep agreeing, or the clipper and the cooperative level could refer to
        // different windows.
        return m_pkInterface->SetHWnd(uiFlags, NiPresentWindow(static_cast<HWND>(pvWindow), true));
    }
};

class Palette : public Wrapped<NiDX7Palette, IDirectDrawPalette>
{
public:
    using Wrapped::Wrapped;
    // Each 32-bit entry is viewed as a PALETTEENTRY, whose bytes are red, green, blue and flags in
    // memory order. On little-endian Windows red is therefore the lowest byte: 0x000000FF is pure
    // red and 0x00FF0000 pure blue. The const_cast is needed because the interface declares the
    // input as non-const.
    Result SetEntries(unsigned int uiFlags, unsigned int uiStart, unsigned int uiCount,
                      const std::uint32_t* puiEntries) override
    {
        return m_pkInterface->SetEntries(
            uiFlags, uiStart, uiCount, reinterpret_cast<LPPALETTEENTRY>(const_cast<std::uint32_t*>(puiEntries)));
    }
};

// Declared ahead of Surface because Surface's own methods need it, while its body needs the
// complete Surface for the downcast.
IDirectDrawSurface7* Real(NiDX7Surface* pkSurface);

// Forwards to one DirectDraw surface. Surfaces passed as arguments are unwrapped with Real, and
// surfaces or palettes handed back get a new face the caller must release. A face keeps no record
// of what is attached to it; DirectDraw holds those links.
class Surface : public Wrapped<NiDX7Surface, IDirectDrawSurface7>
{
public:
    using Wrapped::Wrapped;
    Result GetSurfaceDesc(SurfaceDesc& kDesc) override
    {
        DDSURFACEDESC2 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        kReal.dwSize = sizeof(kReal);
        const HRESULT hr = m_pkInterface->GetSurfaceDesc(&kReal);
        // The conversion runs whether or not the call succeeded. kReal was cleared beforehand, so
        // a call that fails without writing to it leaves kDesc all zero and not stale.
        FromSystem(kReal, kDesc);
        return hr;
    }
    // A null rectangle locks the whole surface. The address and pitch come back in kDesc and hold
    // only until Unlock. With LOCK_WAIT in the flags the call waits for a busy surface; without it
    // the caller has to expect ERR_WASSTILLDRAWING.
    Result Lock(const Rect* pkRect, SurfaceDesc& kDesc, unsigned int uiFlags) override
    {
        DDSURFACEDESC2 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        kReal.dwSize = sizeof(kReal);
        const HRESULT hr = m_pkInterface->Lock(reinterpret_cast<LPRECT>(const_cast<Rect*>(pkRect)), &kReal,
                                               uiFlags, nullptr);
        FromSystem(kReal, kDesc);
        return hr;
    }
    // Has to be given the same rectangle as the matching Lock, or null when the whole surface was
    // locked.
    Result Unlock(const Rect* pkRect) override
    {
        return m_pkInterface->Unlock(reinterpret_cast<LPRECT>(const_cast<Rect*>(pkRect)));
    }
    Result IsLost() override { return m_pkInterface->IsLost(); }
    Result Restore() override { return m_pkInterface->Restore(); }
    // A null target becomes a null interface pointer, which makes DirectDraw take the next surface
    // of the flipping chain.
    Result Flip(NiDX7Surface* pkTarget, unsigned int uiFlags) override
    {
        return m_pkInterface->Flip(Real(pkTarget), uiFlags);
    }
    // Null rectangles stand for the whole surface. The effects record is handed over on each call,
    // but DirectDraw obeys uiEffects only when uiFlags contains BLT_DDFX. Its other members stay
    // zero, so this face offers no way to choose a fill colour.
    Result Blt(const Rect* pkDest, NiDX7Surface* pkSource, const Rect* pkSourceRect, unsigned int uiFlags,
               unsigned int uiEffects) override
    {
        DDBLTFX kFx;
        std::memset(&kFx, 0, sizeof(kFx));
        kFx.dwSize = sizeof(kFx);
        kFx.dwDDFX = uiEffects;
        return m_pkInterface->Blt(reinterpret_cast<LPRECT>(const_cast<Rect*>(pkDest)), Real(pkSource),
                                  reinterpret_cast<LPRECT>(const_cast<Rect*>(pkSourceRect)), uiFlags, &kFx);
    }
    // DirectDraw adds a reference to the surface it finds; the new face takes that over and the
    // caller must release it. Each successful call makes another face, so two lookups of the same
    // back buffer give different pointers, and comparing faces does not tell whether the surfaces
    // are the same. On failure pkSurface is null and the code is returned.
    Result GetAttachedSurface(const SurfaceCaps& kCaps, NiDX7Surface*& pkSurface) override
    {
        DDSCAPS2 kReal = ToSystem(kCaps);
        IDirectDrawSurface7* pkFound = nullptr;
        const HRESULT hr = m_pkInterface->GetAttachedSurface(&kReal, &pkFound);
        pkSurface = (SUCCEEDED(hr) && pkFound) ? new Surface(pkFound) : nullptr;
        return hr;
    }
    Result AddAttachedSurface(NiDX7Surface* pkSurface) override
    {
        return m_pkInterface->AddAttachedSurface(Real(pkSurface));
    }
    Result DeleteAttachedSurface(unsigned int uiFlags, NiDX7Surface* pkSurface) override
    {
        return m_pkInterface->DeleteAttachedSurface(uiFlags, Real(pkSurface));
    }
    // Null detaches the current clipper. The downcast is unchecked, so the argument has to be a
    // Clipper made by this file's DirectDraw face.
    Result SetClipper(NiDX7Clipper* pkClipper) override
    {
        return m_pkInterface->SetClipper(pkClipper ? static_cast<Clipper*>(pkClipper)->Get() : nullptr);
    }
    Result SetPalette(NiDX7Palette* pkPalette) override
    {
        return m_pkInterface->SetPalette(pkPalette ? static_cast<Palette*>(pkPalette)->Get() : nullptr);
    }
    // As with attached surfaces, the caller gets a fresh face with its own reference and not the
    // one given to SetPalette. When the surface has no palette, pkPalette is null and the result
    // tells why.
    Result GetPalette(NiDX7Palette*& pkPalette) override
    {
        IDirectDrawPalette* pkReal = nullptr;
        const HRESULT hr = m_pkInterface->GetPalette(&pkReal);
        pkPalette = (SUCCEEDED(hr) && pkReal) ? new Palette(pkReal) : nullptr;
        return hr;
    }
};

// Lets null through, because several interface calls give it a meaning, such as no texture or no
// source. The static_cast relies on each NiDX7Surface reaching this code being a Surface from this
// file; another implementation of the face must not be mixed in.
IDirectDrawSurface7* Real(NiDX7Surface* pkSurface)
{
    return pkSurface ? static_cast<Surface*>(pkSurface)->Get() : nullptr;
}

class VertexBuffer : public Wrapped<NiDX7VertexBuffer, IDirect3DVertexBuffer7>
{
public:
    using Wrapped::Wrapped;
    // The size goes through a local DWORD because that is an unsigned long, and its address cannot
    // be passed as that of an unsigned int. pvData is nulled first, so a Lock that fails without
    // writing it leaves null. The memory may be used only until Unlock.
    Result Lock(unsigned int uiFlags, void*& pvData, unsigned int& uiSize) override
    {
        DWORD dwSize = 0;
        pvData = nullptr;
        const HRESULT hr = m_pkInterface->Lock(uiFlags, &pvData, &dwSize);
        uiSize = dwSize;
        return hr;
    }
    Result Unlock() override { return m_pkInterface->Unlock(); }
    Result GetVertexBufferDesc(VertexBufferDesc& kDesc) override
    {
        // Set here so callers need not do it. The system then writes directly into kDesc, which is
        // what the layout check on VertexBufferDesc allows.
        kDesc.dwSize = sizeof(D3DVERTEXBUFFERDESC);
        return m_pkInterface->GetVertexBufferDesc(reinterpret_cast<D3DVERTEXBUFFERDESC*>(&kDesc));
    }
};

// The vertex buffer counterpart of the surface overload, with the same rules: null passes through,
// no reference is added, and the face must be a VertexBuffer from this file.
IDirect3DVertexBuffer7* Real(NiDX7VertexBuffer* pkBuffer)
{
    return pkBuffer ? static_cast<VertexBuffer*>(pkBuffer)->Get() : nullptr;
}

// Packs the face's callback and its context into the single pointer a system enumeration passes
// along. It can live on the caller's stack because the enumeration finishes before the call
// returns.
struct FormatVisit
{
    NiDX7Device::FormatCallback m_pfnCallback;
    void* m_pvContext;
};

// Serves texture formats and depth buffer formats alike. The callback's true means go on and false
// means stop, translated here to the system's values. The format is the enumerator's own record,
// so a callback that wants to keep it must copy it.
HRESULT CALLBACK VisitFormat(LPDDPIXELFORMAT pkFormat, LPVOID pvVisit)
{
    const FormatVisit* pkVisit = static_cast<const FormatVisit*>(pvVisit);
    return pkVisit->m_pfnCallback(*reinterpret_cast<const PixelFormat*>(pkFormat), pkVisit->m_pvContext)
               ? D3DENUMRET_OK
               : D3DENUMRET_CANCEL;
}

// Forwards drawing and state calls to the Direct3D device. Numbers and records pass with casts
// alone, which rests on the static_asserts above. It caches no state, so a repeated setting is
// sent to the device again.
class Device : public Wrapped<NiDX7Device, IDirect3DDevice7>
{
public:
    using Wrapped::Wrapped;
    Result GetCaps(DeviceDesc& kDesc) override
    {
        D3DDEVICEDESC7 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        const HRESULT hr = m_pkInterface->GetCaps(&kReal);
        FromSystem(kReal, kDesc);
        return hr;
    }
    Result EnumTextureFormats(FormatCallback pfnCallback, void* pvContext) override
    {
        FormatVisit kVisit = {pfnCallback, pvContext};
        return m_pkInterface->EnumTextureFormats(VisitFormat, &kVisit);
    }
    Result BeginScene() override { return m_pkInterface->BeginScene(); }
    Result EndScene() override { return m_pkInterface->EndScene(); }
    Result SetRenderTarget(NiDX7Surface* pkTarget, unsigned int uiFlags) override
    {
        return m_pkInterface->SetRenderTarget(Real(pkTarget), uiFlags);
    }
    // With a count of 0 and null rectangles the whole viewport is cleared. The Rect array is read
    // as D3DRECTs, which like RECT are four LONGs holding two corners. uiFlags chooses which of
    // colour, depth and stencil are written; the other values are ignored.
    Result Clear(unsigned int uiCount, const Rect* pkRects, unsigned int uiFlags, std::uint32_t uiColor, float fZ,
                 std::uint32_t uiStencil) override
    {
        return m_pkInterface->Clear(uiCount, reinterpret_cast<LPD3DRECT>(const_cast<Rect*>(pkRects)), uiFlags,
                                    uiColor, fZ, uiStencil);
    }
    // The 16 floats are copied as they are into D3DMATRIX, which is stored row by row for row
    // vectors: element 4 * row + column. The translation therefore sits in afMatrix[12] to
    // afMatrix[14], the members _41 to _43. A column-vector matrix has to be transposed by the
    // caller.
    Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        D3DMATRIX kMatrix;
        std::memcpy(&kMatrix, afMatrix, sizeof(kMatrix));
        return m_pkInterface->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(uiType), &kMatrix);
    }
    Result GetTransform(unsigned int uiType, float afMatrix[16]) override
    {
        D3DMATRIX kMatrix;
        const HRESULT hr = m_pkInterface->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(uiType), &kMatrix);
        std::memcpy(afMatrix, &kMatrix, sizeof(kMatrix));
        return hr;
    }
    // The interface wants a non-const pointer, so the caller's record is cast and not copied.
    // SetMaterial and SetLight do the same.
    Result SetViewport(const Viewport& kViewport) override
    {
        return m_pkInterface->SetViewport(reinterpret_cast<LPD3DVIEWPORT7>(const_cast<Viewport*>(&kViewport)));
    }
    Result SetMaterial(const Material& kMaterial) override
    {
        return m_pkInterface->SetMaterial(reinterpret_cast<LPD3DMATERIAL7>(const_cast<Material*>(&kMaterial)));
    }
    Result SetLight(unsigned int uiIndex, const Light& kLight) override
    {
        return m_pkInterface->SetLight(uiIndex, reinterpret_cast<LPD3DLIGHT7>(const_cast<Light*>(&kLight)));
    }
    Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        return m_pkInterface->LightEnable(uiIndex, bEnable ? TRUE : FALSE);
    }
    // Values are raw 32-bit words. States that take a float, such as RS_FOGSTART and RS_FOGEND,
    // expect the float's bit pattern: 1.0f is passed as 0x3F800000, not as the integer 1.
    Result SetRenderState(unsigned int uiState, std::uint32_t uiValue) override
    {
        return m_pkInterface->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue);
    }
    // A null texture reaches the device as null and unbinds the stage. A texture should be unbound
    // before its surface is destroyed, since a bound texture is also referenced by the device.
    Result SetTexture(unsigned int uiStage, NiDX7Surface* pkTexture) override
    {
        return m_pkInterface->SetTexture(uiStage, Real(pkTexture));
    }
    Result SetTextureStageState(unsigned int uiStage, unsigned int uiType, std::uint32_t uiValue) override
    {
        return m_pkInterface->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiType),
                                                   uiValue);
    }
    // Asks whether the current texture stage setup can be drawn, and in how many passes. The count
    // has meaning only when the result is a success; it stays 0 if the call fails without writing
    // it.
    Result ValidateDevice(unsigned int& uiPasses) override
    {
        DWORD dwPasses = 0;
        const HRESULT hr = m_pkInterface->ValidateDevice(&dwPasses);
        uiPasses = dwPasses;
        return hr;
    }
    // Draws from the caller's memory, so uiFVF has to describe those vertices exactly. The two
    // methods below take the format from the vertex buffer instead and need no such argument.
    Result DrawPrimitive(unsigned int uiType, unsigned int uiFVF, const void* pvVertices, unsigned int uiCount,
                         unsigned int uiFlags) override
    {
        return m_pkInterface->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(uiType), uiFVF,
                                            const_cast<void*>(pvVertices), uiCount, uiFlags);
    }
    Result DrawPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                           unsigned int uiCount, unsigned int uiFlags) override
    {
        return m_pkInterface->DrawPrimitiveVB(static_cast<D3DPRIMITIVETYPE>(uiType), Real(pkBuffer), uiStart,
                                              uiCount, uiFlags);
    }
    // uiCount is the number of vertices the indices may reach, and uiIndexCount the number of
    // indices. One quad as a triangle list has 4 vertices and 6 indices: 0, 1, 2, 0, 2, 3. The
    // const_cast alone is enough because WORD and uint16_t are both unsigned short.
    Result DrawIndexedPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                                  unsigned int uiCount, const std::uint16_t* pusIndices, unsigned int uiIndexCount,
                                  unsigned int uiFlags) override
    {
        return m_pkInterface->DrawIndexedPrimitiveVB(static_cast<D3DPRIMITIVETYPE>(uiType), Real(pkBuffer),
                                                     uiStart, uiCount, const_cast<WORD*>(pusIndices), uiIndexCount,
                                                     uiFlags);
    }
};

// Same role as FormatVisit, for enumerating devices.
struct DeviceVisit
{
    NiDX7Direct3D::DeviceCallback m_pfnCallback;
    void* m_pvContext;
};

// The system record is converted into a local DeviceDesc, so the callback gets a reference that
// ends with the call. The device's GUID is not passed on; a callback tells devices apart by name,
// description or capability bits.
HRESULT CALLBACK VisitDevice(LPSTR pcDescription, LPSTR pcName, LPD3DDEVICEDESC7 pkDesc, LPVOID pvVisit)
{
    const DeviceVisit* pkVisit = static_cast<const DeviceVisit*>(pvVisit);
    DeviceDesc kDesc;
    // Needed because FromSystem for devices assigns only the members it knows; the rest would
    // otherwise be indeterminate.
    std::memset(&kDesc, 0, sizeof(kDesc));
    FromSystem(*pkDesc, kDesc);
    return pkVisit->m_pfnCallback(pcDescription, pcName, kDesc, pkVisit->m_pvContext) ? D3DENUMRET_OK
                                                                                      : D3DENUMRET_CANCEL;
}

// Creates devices and vertex buffers. Each successful creation returns a face with a count of 1
// that the caller owns; each failure gives null together with the interface's code.
class Direct3D : public Wrapped<NiDX7Direct3D, IDirect3D7>
{
public:
    using Wrapped::Wrapped;
    Result EnumDevices(DeviceCallback pfnCallback, void* pvContext) override
    {
        DeviceVisit kVisit = {pfnCallback, pvContext};
        return m_pkInterface->EnumDevices(VisitDevice, &kVisit);
    }
    // The target goes in as a bare interface pointer and this face keeps no link to it. Direct3D
    // requires the target surface to have been created with SCAPS_3DDEVICE.
    Result CreateDevice(unsigned int uiKind, NiDX7Surface* pkTarget, NiDX7Device*& pkDevice) override
    {
        IDirect3DDevice7* pkReal = nullptr;
        const HRESULT hr = m_pkInterface->CreateDevice(DeviceId(uiKind), Real(pkTarget), &pkReal);
        pkDevice = (SUCCEEDED(hr) && pkReal) ? new Device(pkReal) : nullptr;
        return hr;
    }
    // Usable depth formats depend on the device, so uiKind should be the kind later given to
    // CreateDevice.
    Result EnumZBufferFormats(unsigned int uiKind, FormatCallback pfnCallback, void* pvContext) override
    {
        FormatVisit kVisit = {pfnCallback, pvContext};
        return m_pkInterface->EnumZBufferFormats(DeviceId(uiKind), VisitFormat, &kVisit);
    }
    // Works on a copy, so the caller's description is not modified and its dwSize need not be set.
    // The vertex format and count are fixed at creation; a different format or more vertices means
    // another buffer.
    Result CreateVertexBuffer(const VertexBufferDesc& kDesc, unsigned int uiFlags,
                              NiDX7VertexBuffer*& pkBuffer) override
    {
        D3DVERTEXBUFFERDESC kReal;
        std::memcpy(&kReal, &kDesc, sizeof(kReal));
        kReal.dwSize = sizeof(kReal);
        IDirect3DVertexBuffer7* pkMade = nullptr;
        const HRESULT hr = m_pkInterface->CreateVertexBuffer(&kReal, &pkMade, uiFlags);
        pkBuffer = (SUCCEEDED(hr) && pkMade) ? new VertexBuffer(pkMade) : nullptr;
        return hr;
    }
};

// Same role as FormatVisit, for enumerating display modes.
struct ModeVisit
{
    NiDX7DDraw::ModeCallback m_pfnCallback;
    void* m_pvContext;
};

// The mode is converted into a local record that ends with the call. It needs no clearing here,
// because FromSystem for surfaces does that itself.
HRESULT CALLBACK VisitMode(LPDDSURFACEDESC2 pkMode, LPVOID pvVisit)
{
    const ModeVisit* pkVisit = static_cast<const ModeVisit*>(pvVisit);
    SurfaceDesc kMode;
    FromSystem(*pkMode, kMode);
    return pkVisit->m_pfnCallback(kMode, pkVisit->m_pvContext) ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

// The root of the face: surfaces, clippers, palettes and the Direct3D interface all come from
// here. Objects it returns have their own reference and are released separately from it.
class DirectDraw : public Wrapped<NiDX7DDraw, IDirectDraw7>
{
public:
    using Wrapped::Wrapped;
    // Either pointer may be null, and null is then passed on so that the interface skips that set.
    // Only the first two capability words are handed back. Both records are cleared before the
    // call, so a failure that writes nothing reports no capabilities.
    Result GetCaps(DDCaps* pkHardware, DDCaps* pkEmulation) override
    {
        DDCAPS kHardware;
        DDCAPS kEmulation;
        std::memset(&kHardware, 0, sizeof(kHardware));
        std::memset(&kEmulation, 0, sizeof(kEmulation));
        kHardware.dwSize = sizeof(kHardware);
        kEmulation.dwSize = sizeof(kEmulation);
        const HRESULT hr =
            m_pkInterface->GetCaps(pkHardware ? &kHardware : nullptr, pkEmulation ? &kEmulation : nullptr);
        if (pkHardware)
            *pkHardware = {kHardware.dwCaps, kHardware.dwCaps2};
        if (pkEmulation)
            *pkEmulation = {kEmulation.dwCaps, kEmulation.dwCaps2};
        return hr;
    }
    // The buffer must have room for 512 characters; the size in the parameter is not enforced by
    // the language, and all 512 bytes are written. The last byte is set to zero so the text is
    // terminated even if the driver filled the whole field.
    Result GetDeviceIdentifier(char acDescription[512]) override
    {
        DDDEVICEIDENTIFIER2 kIdentifier;
        std::memset(&kIdentifier, 0, sizeof(kIdentifier));
        const HRESULT hr = m_pkInterface->GetDeviceIdentifier(&kIdentifier, 0);
        std::memcpy(acDescription, kIdentifier.szDescription, 512);
        acDescription[511] = '\0';
        return hr;
    }
    Result EnumDisplayModes(unsigned int uiFlags, ModeCallback pfnCallback, void* pvContext) override
    {
        ModeVisit kVisit = {pfnCallback, pvContext};
        // The null description means no filter, so modes of all sizes and depths are reported.
        // This call takes the context before the callback, the reverse of the other enumerations
        // here.
        return m_pkInterface->EnumDisplayModes(uiFlags, nullptr, &kVisit, VisitMode);
    }
    Result SetCooperativeLevel(void* pvWindow, unsigned int uiFlags) override
    {
        // The second argument is true unless exclusive mode is requested: SCL_NORMAL gives true,
        // SCL_FULLSCREEN | SCL_EXCLUSIVE gives false. The flags themselves go on unchanged with
        // the window NiPresentWindow returned.
        const HWND hWindow = NiPresentWindow(static_cast<HWND>(pvWindow), !(uiFlags & DDSCL_EXCLUSIVE));
        return m_pkInterface->SetCooperativeLevel(hWindow, uiFlags);
    }
    // A refresh of 0 leaves the rate to the driver. The change lasts until RestoreDisplayMode or
    // until the DirectDraw object goes away.
    Result SetDisplayMode(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits, unsigned int uiRefresh,
                          unsigned int uiFlags) override
    {
        return m_pkInterface->SetDisplayMode(uiWidth, uiHeight, uiBits, uiRefresh, uiFlags);
    }
    Result RestoreDisplayMode() override { return m_pkInterface->RestoreDisplayMode(); }
    Result GetDisplayMode(SurfaceDesc& kDesc) override
    {
        DDSURFACEDESC2 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        kReal.dwSize = sizeof(kReal);
        const HRESULT hr = m_pkInterface->GetDisplayMode(&kReal);
        FromSystem(kReal, kDesc);
        return hr;
    }
    // The description is converted into a local record and not copied back, so details the driver
    // chose, such as the pitch, have to be read with GetSurfaceDesc. For a flipping chain only the
    // front surface is returned; its back buffers are reached through GetAttachedSurface.
    Result CreateSurface(const SurfaceDesc& kDesc, NiDX7Surface*& pkSurface) override
    {
        DDSURFACEDESC2 kReal;
        ToSystem(kDesc, kReal);
        IDirectDrawSurface7* pkMade = nullptr;
        const HRESULT hr = m_pkInterface->CreateSurface(&kReal, &pkMade, nullptr);
        pkSurface = (SUCCEEDED(hr) && pkMade) ? new Surface(pkMade) : nullptr;
        return hr;
    }
    Result CreateClipper(unsigned int uiFlags, NiDX7Clipper*& pkClipper) override
    {
        IDirectDrawClipper* pkMade = nullptr;
        const HRESULT hr = m_pkInterface->CreateClipper(uiFlags, &pkMade, nullptr);
        pkClipper = (SUCCEEDED(hr) && pkMade) ? new Clipper(pkMade) : nullptr;
        return hr;
    }
    // How many entries are read from puiEntries depends on uiFlags: with PCAPS_8BIT it is 256, or
    // 1024 bytes. Entries have the same byte order as in Palette::SetEntries.
    Result CreatePalette(unsigned int uiFlags, const std::uint32_t* puiEntries, NiDX7Palette*& pkPalette) override
    {
        IDirectDrawPalette* pkMade = nullptr;
        const HRESULT hr = m_pkInterface->CreatePalette(
            uiFlags, reinterpret_cast<LPPALETTEENTRY>(const_cast<std::uint32_t*>(puiEntries)), &pkMade, nullptr);
        pkPalette = (SUCCEEDED(hr) && pkMade) ? new Palette(pkMade) : nullptr;
        return hr;
    }
    // The capabilities choose which memory is counted, for example SCAPS_TEXTURE with
    // SCAPS_LOCALVIDMEM. Amounts are in bytes, and both stay 0 when the call fails without writing
    // them.
    Result GetAvailableVidMem(const SurfaceCaps& kCaps, unsigned int& uiTotal, unsigned int& uiFree) override
    {
        DDSCAPS2 kReal = ToSystem(kCaps);
        DWORD dwTotal = 0;
        DWORD dwFree = 0;
        const HRESULT hr = m_pkInterface->GetAvailableVidMem(&kReal, &dwTotal, &dwFree);
        uiTotal = dwTotal;
        uiFree = dwFree;
        return hr;
    }
    // QueryInterface adds a reference to the interface it returns, and the new face owns it. The
    // Direct3D face thus has to be released on its own, apart from the DirectDraw face.
    Result QueryDirect3D(NiDX7Direct3D*& pkDirect3D) override
    {
        IDirect3D7* pkReal = nullptr;
        const HRESULT hr = m_pkInterface->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&pkReal));
        pkDirect3D = (SUCCEEDED(hr) && pkReal) ? new Direct3D(pkReal) : nullptr;
        return hr;
    }
};

// Signatures for functions looked up by name, where the compiler cannot check them. WINAPI
// matters: on 32-bit x86 a wrong calling convention would leave the stack unbalanced after the
// call.
typedef HRESULT(WINAPI* CreateEntry)(GUID*, LPVOID*, REFIID, IUnknown*);
typedef HRESULT(WINAPI* EnumerateEntry)(LPDDENUMCALLBACKA, LPVOID);

// Same role as FormatVisit, for enumerating drivers.
struct DriverVisit
{
    NiDX7System::DriverCallback m_pfnCallback;
    void* m_pvContext;
};

// The GUID is null for the primary display driver and is passed on as null, the value
// CreateDirectDraw accepts for that same driver. Otherwise the GUID and both strings belong to the
// enumerator, so the callback must copy what it keeps. The monitor handle is dropped.
BOOL CALLBACK VisitDriverEx(GUID* pkGuid, LPSTR pcDescription, LPSTR pcName, LPVOID pvVisit, HMONITOR)
{
    const DriverVisit* pkVisit = static_cast<const DriverVisit*>(pvVisit);
    return pkVisit->m_pfnCallback(reinterpret_cast<const Guid*>(pkGuid), pcDescription, pcName,
                                  pkVisit->m_pvContext)
               ? TRUE
               : FALSE;
}

// The older enumeration has a callback without a monitor parameter. Passing a null monitor reuses
// the extended version, so both ways report drivers identically.
BOOL CALLBACK VisitDriver(GUID* pkGuid, LPSTR pcDescription, LPSTR pcName, LPVOID pvVisit)
{
    return VisitDriverEx(pkGuid, pcDescription, pcName, pvVisit, nullptr);
}

// Entry point to DirectDraw. Enumeration and creation both go through Load, which fills the
// library handle and the three function pointers on first need; the two window helpers work
// without the library.
class SystemDDraw : public NiDX7System
{
public:
    // When the library cannot be loaded the callback is not called, which a caller sees as no
    // driver found. The extended function is preferred because it can also report secondary
    // displays; the older one is used only when the first is missing.
    void EnumerateDrivers(DriverCallback pfnCallback, void* pvContext) override
    {
        if (!Load())
            return;
        DriverVisit kVisit = {pfnCallback, pvContext};
        if (m_pfnEnumerateEx)
            m_pfnEnumerateEx(VisitDriverEx, &kVisit, NiDD7::ENUM_ALL);
        else if (m_pfnEnumerate)
            m_pfnEnumerate(VisitDriver, &kVisit);
    }
    // The output is nulled before anything can fail, so each failing path leaves null. A library
    // that loads but lacks DirectDrawCreateEx gives ERR_GENERIC, the same as no library at all. A
    // null pkDriver selects the active display driver.
    Result CreateDirectDraw(const Guid* pkDriver, NiDX7DDraw*& pkDirectDraw) override
    {
        pkDirectDraw = nullptr;
        if (!Load() || !m_pfnCreate)
            return Code(ERR_GENERIC);
        IDirectDraw7* pkReal = nullptr;
        const HRESULT hr = m_pfnCreate(reinterpret_cast<GUID*>(const_cast<Guid*>(pkDriver)),
                                       reinterpret_cast<LPVOID*>(&pkReal), IID_IDirectDraw7, nullptr);
        if (SUCCEEDED(hr) && pkReal)
            pkDirectDraw = new DirectDraw(pkReal);
        return hr;
    }
    // A null window or a failed query gives 0 by 0 and false. True does not promise a usable size:
    // an empty client area also gives 0 by 0, so a caller that divides by the size has to check
    // it.
    bool GetClientSize(void* pvWindow, unsigned int& uiWidth, unsigned int& uiHeight) override
    {
        RECT kRect = {0, 0, 0, 0};
        if (!pvWindow || !GetClientRect(static_cast<HWND>(pvWindow), &kRect))
        {
            uiWidth = 0;
            uiHeight = 0;
            return false;
        }
        // Client rectangles start at (0, 0), so the differences equal right and bottom: a 640 by
        // 480 client area gives 640 and 480.
        uiWidth = static_cast<unsigned int>(kRect.right - kRect.left);
        uiHeight = static_cast<unsigned int>(kRect.bottom - kRect.top);
        return true;
    }
    // Converts the point in place: with the client area's corner at (100, 50) on the screen, (10,
    // 10) becomes (110, 60). The leading :: on the call selects the Win32 function; without it the
    // name would find this method.
    void ClientToScreen(void* pvWindow, int& iX, int& iY) override
    {
        POINT kPoint = {iX, iY};
        ::ClientToScreen(static_cast<HWND>(pvWindow), &kPoint);
        iX = kPoint.x;
        iY = kPoint.y;
    }

private:
    // True means that the library is loaded, not that each function was found, so callers also
    // check the pointer they use. After a failed attempt the handle stays null and the next call
    // tries again.
    bool Load()
    {
        if (m_hLibrary)
            return true;
        m_hLibrary = LoadLibraryA("DDRAW.DLL");
        if (!m_hLibrary)
            return false;
        // GetProcAddress returns a generic function pointer, or null when the name is not
        // exported. The step through void* converts it to the real signature without a warning
        // about mismatched function types.
        m_pfnEnumerateEx = reinterpret_cast<LPDIRECTDRAWENUMERATEEXA>(
            reinterpret_cast<void*>(GetProcAddress(m_hLibrary, "DirectDrawEnumerateExA")));
        m_pfnEnumerate = reinterpret_cast<EnumerateEntry>(
            reinterpret_cast<void*>(GetProcAddress(m_hLibrary, "DirectDrawEnumerateA")));
        m_pfnCreate = reinterpret_cast<CreateEntry>(
            reinterpret_cast<void*>(GetProcAddress(m_hLibrary, "DirectDrawCreateEx")));
        return true;
    }

    // Stays loaded once set, as nothing in this class frees it. The function pointers below, and
    // the code behind interfaces already handed out, therefore remain valid.
    HMODULE m_hLibrary = nullptr;
    LPDIRECTDRAWENUMERATEEXA m_pfnEnumerateEx = nullptr;
    EnumerateEntry m_pfnEnumerate = nullptr;
    CreateEntry m_pfnCreate = nullptr;
};
} // namespace

NiDX7System& NiDX7Platform::SystemDirectDraw()
{
    // Created on the first call and shared by all later ones, so the library handle is kept
    // between uses. Creating it loads nothing; that waits for the first enumeration or creation.
    static SystemDDraw s_kSystem;
    return s_kSystem;
}
