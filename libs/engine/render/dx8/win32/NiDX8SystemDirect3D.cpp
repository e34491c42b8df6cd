// The renderer's device face over the real Direct3D 8: "D3D8.DLL" is loaded on first use and
// entered through "Direct3DCreate8"; every call of the face is forwarded to the interface it
// stands for. The numbers of NiDX8Api.h are checked here against the system header.
#include "libs/engine/render/common/win32/NiPresentWindow.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"

#include <windows.h>

#include <d3d8.h>

#include <cstddef>
#include <cstring>

namespace
{
// Taking both sides as unsigned int brings enumerators and macros of unrelated types to one type
// before comparing, and constexpr lets the comparison run inside a static_assert. A mismatch
// therefore stops the build instead of setting a wrong state at run time.
constexpr bool Same(unsigned int uiOurs, unsigned int uiSystem)
{
    return uiOurs == uiSystem;
}

// The numbers the renderer speaks are Direct3D 8's.
static_assert(
    Same(NiD3D::RS_ZENABLE, D3DRS_ZENABLE) && Same(NiD3D::RS_FILLMODE, D3DRS_FILLMODE) &&
        Same(NiD3D::RS_SHADEMODE, D3DRS_SHADEMODE) && Same(NiD3D::RS_LINEPATTERN, D3DRS_LINEPATTERN) &&
        Same(NiD3D::RS_ZWRITEENABLE, D3DRS_ZWRITEENABLE) &&
        Same(NiD3D::RS_ALPHATESTENABLE, D3DRS_ALPHATESTENABLE) &&
        Same(NiD3D::RS_LASTPIXEL, D3DRS_LASTPIXEL) && Same(NiD3D::RS_SRCBLEND, D3DRS_SRCBLEND) &&
        Same(NiD3D::RS_DESTBLEND, D3DRS_DESTBLEND) && Same(NiD3D::RS_CULLMODE, D3DRS_CULLMODE) &&
        Same(NiD3D::RS_ZFUNC, D3DRS_ZFUNC) && Same(NiD3D::RS_ALPHAREF, D3DRS_ALPHAREF) &&
        Same(NiD3D::RS_ALPHAFUNC, D3DRS_ALPHAFUNC) && Same(NiD3D::RS_DITHERENABLE, D3DRS_DITHERENABLE) &&
        Same(NiD3D::RS_ALPHABLENDENABLE, D3DRS_ALPHABLENDENABLE) &&
        Same(NiD3D::RS_FOGENABLE, D3DRS_FOGENABLE) && Same(NiD3D::RS_SPECULARENABLE, D3DRS_SPECULARENABLE) &&
        Same(NiD3D::RS_FOGCOLOR, D3DRS_FOGCOLOR) && Same(NiD3D::RS_FOGTABLEMODE, D3DRS_FOGTABLEMODE) &&
        Same(NiD3D::RS_FOGSTART, D3DRS_FOGSTART) && Same(NiD3D::RS_FOGEND, D3DRS_FOGEND) &&
        Same(NiD3D::RS_FOGDENSITY, D3DRS_FOGDENSITY) && Same(NiD3D::RS_EDGEANTIALIAS, D3DRS_EDGEANTIALIAS) &&
        Same(NiD3D::RS_ZBIAS, D3DRS_ZBIAS) && Same(NiD3D::RS_RANGEFOGENABLE, D3DRS_RANGEFOGENABLE),
    "render states");
// The wrap states are checked at their two ends only; those between are consecutive in Direct3D 8,
// one per texture coordinate set.
static_assert(
    Same(NiD3D::RS_STENCILENABLE, D3DRS_STENCILENABLE) && Same(NiD3D::RS_STENCILFAIL, D3DRS_STENCILFAIL) &&
        Same(NiD3D::RS_STENCILZFAIL, D3DRS_STENCILZFAIL) && Same(NiD3D::RS_STENCILPASS, D3DRS_STENCILPASS) &&
        Same(NiD3D::RS_STENCILFUNC, D3DRS_STENCILFUNC) && Same(NiD3D::RS_STENCILREF, D3DRS_STENCILREF) &&
        Same(NiD3D::RS_STENCILMASK, D3DRS_STENCILMASK) &&
        Same(NiD3D::RS_STENCILWRITEMASK, D3DRS_STENCILWRITEMASK) &&
        Same(NiD3D::RS_TEXTUREFACTOR, D3DRS_TEXTUREFACTOR) && Same(NiD3D::RS_WRAP0, D3DRS_WRAP0) &&
        Same(NiD3D::RS_WRAP7, D3DRS_WRAP7) && Same(NiD3D::RS_CLIPPING, D3DRS_CLIPPING) &&
        Same(NiD3D::RS_LIGHTING, D3DRS_LIGHTING) && Same(NiD3D::RS_AMBIENT, D3DRS_AMBIENT) &&
        Same(NiD3D::RS_FOGVERTEXMODE, D3DRS_FOGVERTEXMODE) &&
        Same(NiD3D::RS_COLORVERTEX, D3DRS_COLORVERTEX) && Same(NiD3D::RS_LOCALVIEWER, D3DRS_LOCALVIEWER) &&
        Same(NiD3D::RS_NORMALIZENORMALS, D3DRS_NORMALIZENORMALS) &&
        Same(NiD3D::RS_DIFFUSEMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE) &&
        Same(NiD3D::RS_SPECULARMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE) &&
        Same(NiD3D::RS_AMBIENTMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE) &&
        Same(NiD3D::RS_EMISSIVEMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE),
    "render states");
// SetRenderState casts a state number straight to the system's type without a table between, so
// each number has to agree by itself.
static_assert(Same(NiD3D::RS_VERTEXBLEND, D3DRS_VERTEXBLEND) &&
                  Same(NiD3D::RS_CLIPPLANEENABLE, D3DRS_CLIPPLANEENABLE) &&
                  Same(NiD3D::RS_SOFTWAREVERTEXPROCESSING, D3DRS_SOFTWAREVERTEXPROCESSING) &&
                  Same(NiD3D::RS_POINTSIZE, D3DRS_POINTSIZE) &&
                  Same(NiD3D::RS_POINTSIZE_MIN, D3DRS_POINTSIZE_MIN) &&
                  Same(NiD3D::RS_POINTSPRITEENABLE, D3DRS_POINTSPRITEENABLE) &&
                  Same(NiD3D::RS_POINTSCALEENABLE, D3DRS_POINTSCALEENABLE) &&
                  Same(NiD3D::RS_POINTSCALE_A, D3DRS_POINTSCALE_A) &&
                  Same(NiD3D::RS_POINTSCALE_B, D3DRS_POINTSCALE_B) &&
                  Same(NiD3D::RS_POINTSCALE_C, D3DRS_POINTSCALE_C) &&
                  Same(NiD3D::RS_MULTISAMPLEANTIALIAS, D3DRS_MULTISAMPLEANTIALIAS) &&
                  Same(NiD3D::RS_MULTISAMPLEMASK, D3DRS_MULTISAMPLEMASK) &&
                  Same(NiD3D::RS_PATCHEDGESTYLE, D3DRS_PATCHEDGESTYLE) &&
                  Same(NiD3D::RS_PATCHSEGMENTS, D3DRS_PATCHSEGMENTS) &&
                  Same(NiD3D::RS_DEBUGMONITORTOKEN, D3DRS_DEBUGMONITORTOKEN) &&
                  Same(NiD3D::RS_POINTSIZE_MAX, D3DRS_POINTSIZE_MAX) &&
                  Same(NiD3D::RS_INDEXEDVERTEXBLENDENABLE, D3DRS_INDEXEDVERTEXBLENDENABLE) &&
                  Same(NiD3D::RS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE) &&
                  Same(NiD3D::RS_TWEENFACTOR, D3DRS_TWEENFACTOR) && Same(NiD3D::RS_BLENDOP, D3DRS_BLENDOP) &&
                  Same(NiD3D::RS_POSITIONORDER, D3DRS_POSITIONORDER) &&
                  Same(NiD3D::RS_NORMALORDER, D3DRS_NORMALORDER),
              "render states");
// These pass through SetTextureStageState by a plain cast. Of the bump matrix the first and the
// last entry are compared; the two between follow in sequence.
static_assert(
    Same(NiD3D::TSS_COLOROP, D3DTSS_COLOROP) && Same(NiD3D::TSS_COLORARG1, D3DTSS_COLORARG1) &&
        Same(NiD3D::TSS_COLORARG2, D3DTSS_COLORARG2) && Same(NiD3D::TSS_ALPHAOP, D3DTSS_ALPHAOP) &&
        Same(NiD3D::TSS_ALPHAARG1, D3DTSS_ALPHAARG1) && Same(NiD3D::TSS_ALPHAARG2, D3DTSS_ALPHAARG2) &&
        Same(NiD3D::TSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT00) &&
        Same(NiD3D::TSS_BUMPENVMAT11, D3DTSS_BUMPENVMAT11) &&
        Same(NiD3D::TSS_TEXCOORDINDEX, D3DTSS_TEXCOORDINDEX) && Same(NiD3D::TSS_ADDRESSU, D3DTSS_ADDRESSU) &&
        Same(NiD3D::TSS_ADDRESSV, D3DTSS_ADDRESSV) && Same(NiD3D::TSS_BORDERCOLOR, D3DTSS_BORDERCOLOR) &&
        Same(NiD3D::TSS_MAGFILTER, D3DTSS_MAGFILTER) && Same(NiD3D::TSS_MINFILTER, D3DTSS_MINFILTER) &&
        Same(NiD3D::TSS_MIPFILTER, D3DTSS_MIPFILTER) &&
        Same(NiD3D::TSS_MIPMAPLODBIAS, D3DTSS_MIPMAPLODBIAS) &&
        Same(NiD3D::TSS_MAXMIPLEVEL, D3DTSS_MAXMIPLEVEL) &&
        Same(NiD3D::TSS_MAXANISOTROPY, D3DTSS_MAXANISOTROPY) &&
        Same(NiD3D::TSS_BUMPENVLSCALE, D3DTSS_BUMPENVLSCALE) &&
        Same(NiD3D::TSS_BUMPENVLOFFSET, D3DTSS_BUMPENVLOFFSET) &&
        Same(NiD3D::TSS_TEXTURETRANSFORMFLAGS, D3DTSS_TEXTURETRANSFORMFLAGS) &&
        Same(NiD3D::TSS_ADDRESSW, D3DTSS_ADDRESSW) && Same(NiD3D::TSS_COLORARG0, D3DTSS_COLORARG0) &&
        Same(NiD3D::TSS_ALPHAARG0, D3DTSS_ALPHAARG0) && Same(NiD3D::TSS_RESULTARG, D3DTSS_RESULTARG),
    "texture-stage states");
// The values here travel as the plain second number of a state call, where neither the compiler
// nor a cast would notice a wrong one.
static_assert(Same(NiD3D::ZB_USEW, D3DZB_USEW) && Same(NiD3D::FILL_WIREFRAME, D3DFILL_WIREFRAME) &&
                  Same(NiD3D::FILL_SOLID, D3DFILL_SOLID) && Same(NiD3D::SHADE_FLAT, D3DSHADE_FLAT) &&
                  Same(NiD3D::SHADE_GOURAUD, D3DSHADE_GOURAUD) && Same(NiD3D::CULL_NONE, D3DCULL_NONE) &&
                  Same(NiD3D::CULL_CW, D3DCULL_CW) && Same(NiD3D::CULL_CCW, D3DCULL_CCW) &&
                  Same(NiD3D::FOG_LINEAR, D3DFOG_LINEAR) && Same(NiD3D::MCS_COLOR1, D3DMCS_COLOR1) &&
                  Same(NiD3D::MCS_COLOR2, D3DMCS_COLOR2) && Same(NiD3D::TOP_DISABLE, D3DTOP_DISABLE) &&
                  Same(NiD3D::TOP_SELECTARG1, D3DTOP_SELECTARG1) &&
                  Same(NiD3D::TOP_MODULATE, D3DTOP_MODULATE) && Same(NiD3D::TA_CURRENT, D3DTA_CURRENT) &&
                  Same(NiD3D::TA_TEXTURE, D3DTA_TEXTURE),
              "state values");
// Besides stage values this covers the texture transform's first number, to which a stage is
// added, and capability bits that are tested against what GetDeviceCaps copies out.
static_assert(Same(NiD3D::TOP_SELECTARG2, D3DTOP_SELECTARG2) &&
                  Same(NiD3D::TOP_MODULATE2X, D3DTOP_MODULATE2X) && Same(NiD3D::TOP_ADD, D3DTOP_ADD) &&
                  Same(NiD3D::TOP_BLENDTEXTUREALPHA, D3DTOP_BLENDTEXTUREALPHA) &&
                  Same(NiD3D::TOP_BUMPENVMAP, D3DTOP_BUMPENVMAP) &&
                  Same(NiD3D::TOP_BUMPENVMAPLUMINANCE, D3DTOP_BUMPENVMAPLUMINANCE) &&
                  Same(NiD3D::TA_TFACTOR, D3DTA_TFACTOR) && Same(NiD3D::TADDRESS_WRAP, D3DTADDRESS_WRAP) &&
                  Same(NiD3D::TADDRESS_CLAMP, D3DTADDRESS_CLAMP) && Same(NiD3D::TEXF_POINT, D3DTEXF_POINT) &&
                  Same(NiD3D::TEXF_LINEAR, D3DTEXF_LINEAR) && Same(NiD3D::TTFF_COUNT2, D3DTTFF_COUNT2) &&
                  Same(NiD3D::TTFF_COUNT3, D3DTTFF_COUNT3) &&
                  Same(NiD3D::TTFF_PROJECTED, D3DTTFF_PROJECTED) &&
                  Same(NiD3D::TCI_CAMERASPACENORMAL, D3DTSS_TCI_CAMERASPACENORMAL) &&
                  Same(NiD3D::TCI_CAMERASPACEPOSITION, D3DTSS_TCI_CAMERASPACEPOSITION) &&
                  Same(NiD3D::TCI_CAMERASPACEREFLECTIONVECTOR, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) &&
                  Same(NiD3D::TS_TEXTURE0, D3DTS_TEXTURE0) &&
                  Same(NiD3D::TOPCAPS_BUMPENVMAP, D3DTEXOPCAPS_BUMPENVMAP) &&
                  Same(NiD3D::TOPCAPS_BUMPENVMAPLUMINANCE, D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) &&
                  Same(NiD3D::PTADDRESSCAPS_INDEPENDENTUV, D3DPTADDRESSCAPS_INDEPENDENTUV) &&
                  Same(NiD3D::PTEXTURECAPS_PROJECTED, D3DPTEXTURECAPS_PROJECTED),
              "texture stage values");
// Comparison functions serve the depth, alpha and stencil tests alike, so one wrong number here
// would disturb several states at once.
static_assert(Same(NiD3D::BLEND_ZERO, D3DBLEND_ZERO) && Same(NiD3D::BLEND_ONE, D3DBLEND_ONE) &&
                  Same(NiD3D::BLEND_SRCCOLOR, D3DBLEND_SRCCOLOR) &&
                  Same(NiD3D::BLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR) &&
                  Same(NiD3D::BLEND_SRCALPHA, D3DBLEND_SRCALPHA) &&
                  Same(NiD3D::BLEND_INVSRCALPHA, D3DBLEND_INVSRCALPHA) &&
                  Same(NiD3D::BLEND_DESTALPHA, D3DBLEND_DESTALPHA) &&
                  Same(NiD3D::BLEND_INVDESTALPHA, D3DBLEND_INVDESTALPHA) &&
                  Same(NiD3D::BLEND_DESTCOLOR, D3DBLEND_DESTCOLOR) &&
                  Same(NiD3D::BLEND_INVDESTCOLOR, D3DBLEND_INVDESTCOLOR) &&
                  Same(NiD3D::BLEND_SRCALPHASAT, D3DBLEND_SRCALPHASAT) &&
                  Same(NiD3D::CMP_NEVER, D3DCMP_NEVER) && Same(NiD3D::CMP_LESS, D3DCMP_LESS) &&
                  Same(NiD3D::CMP_EQUAL, D3DCMP_EQUAL) && Same(NiD3D::CMP_LESSEQUAL, D3DCMP_LESSEQUAL) &&
                  Same(NiD3D::CMP_GREATER, D3DCMP_GREATER) && Same(NiD3D::CMP_NOTEQUAL, D3DCMP_NOTEQUAL) &&
                  Same(NiD3D::CMP_GREATEREQUAL, D3DCMP_GREATEREQUAL) &&
                  Same(NiD3D::CMP_ALWAYS, D3DCMP_ALWAYS) && Same(NiD3D::STENCILOP_KEEP, D3DSTENCILOP_KEEP) &&
                  Same(NiD3D::STENCILOP_ZERO, D3DSTENCILOP_ZERO) &&
                  Same(NiD3D::STENCILOP_REPLACE, D3DSTENCILOP_REPLACE) &&
                  Same(NiD3D::STENCILOP_INCRSAT, D3DSTENCILOP_INCRSAT) &&
                  Same(NiD3D::STENCILOP_DECRSAT, D3DSTENCILOP_DECRSAT) &&
                  Same(NiD3D::STENCILOP_INVERT, D3DSTENCILOP_INVERT),
              "blend factors and comparisons");
// Formats cross in both directions: cast to D3DFORMAT when a resource is created or checked, and
// copied back unchanged inside surface descriptions and display modes.
static_assert(Same(NiD3D::FMT_R8G8B8, D3DFMT_R8G8B8) && Same(NiD3D::FMT_A8R8G8B8, D3DFMT_A8R8G8B8) &&
                  Same(NiD3D::FMT_X8R8G8B8, D3DFMT_X8R8G8B8) && Same(NiD3D::FMT_R5G6B5, D3DFMT_R5G6B5) &&
                  Same(NiD3D::FMT_X1R5G5B5, D3DFMT_X1R5G5B5) && Same(NiD3D::FMT_A1R5G5B5, D3DFMT_A1R5G5B5) &&
                  Same(NiD3D::FMT_A4R4G4B4, D3DFMT_A4R4G4B4) && Same(NiD3D::FMT_R3G3B2, D3DFMT_R3G3B2) &&
                  Same(NiD3D::FMT_A8, D3DFMT_A8) && Same(NiD3D::FMT_A8R3G3B2, D3DFMT_A8R3G3B2) &&
                  Same(NiD3D::FMT_X4R4G4B4, D3DFMT_X4R4G4B4) && Same(NiD3D::FMT_A8P8, D3DFMT_A8P8) &&
                  Same(NiD3D::FMT_P8, D3DFMT_P8) && Same(NiD3D::FMT_L8, D3DFMT_L8) &&
                  Same(NiD3D::FMT_A8L8, D3DFMT_A8L8) && Same(NiD3D::FMT_A4L4, D3DFMT_A4L4) &&
                  Same(NiD3D::FMT_V8U8, D3DFMT_V8U8) && Same(NiD3D::FMT_L6V5U5, D3DFMT_L6V5U5) &&
                  Same(NiD3D::FMT_X8L8V8U8, D3DFMT_X8L8V8U8) && Same(NiD3D::FMT_Q8W8V8U8, D3DFMT_Q8W8V8U8) &&
                  Same(NiD3D::FMT_V16U16, D3DFMT_V16U16) && Same(NiD3D::FMT_W11V11U10, D3DFMT_W11V11U10),
              "colour formats");
// The packed video and DXT formats are four-character codes rather than small running numbers, so
// they have to match in all four bytes.
static_assert(Same(NiD3D::FMT_D16_LOCKABLE, D3DFMT_D16_LOCKABLE) && Same(NiD3D::FMT_D32, D3DFMT_D32) &&
                  Same(NiD3D::FMT_D15S1, D3DFMT_D15S1) && Same(NiD3D::FMT_D24S8, D3DFMT_D24S8) &&
                  Same(NiD3D::FMT_D24X8, D3DFMT_D24X8) && Same(NiD3D::FMT_D24X4S4, D3DFMT_D24X4S4) &&
                  Same(NiD3D::FMT_D16, D3DFMT_D16) && Same(NiD3D::FMT_VERTEXDATA, D3DFMT_VERTEXDATA) &&
                  Same(NiD3D::FMT_INDEX16, D3DFMT_INDEX16) && Same(NiD3D::FMT_INDEX32, D3DFMT_INDEX32) &&
                  Same(NiD3D::FMT_UYVY, D3DFMT_UYVY) && Same(NiD3D::FMT_YUY2, D3DFMT_YUY2) &&
                  Same(NiD3D::FMT_DXT1, D3DFMT_DXT1) && Same(NiD3D::FMT_DXT2, D3DFMT_DXT2) &&
                  Same(NiD3D::FMT_DXT3, D3DFMT_DXT3) && Same(NiD3D::FMT_DXT4, D3DFMT_DXT4) &&
                  Same(NiD3D::FMT_DXT5, D3DFMT_DXT5),
              "depth, index and compressed formats");
// Device types and behaviour flags go into CreateDevice, the swap effects and intervals into the
// presentation record, which is handed over by a pointer cast and so has no conversion of its own.
static_assert(Same(NiD3D::SDK_VERSION, D3D_SDK_VERSION) && Same(NiD3D::DEVTYPE_HAL, D3DDEVTYPE_HAL) &&
                  Same(NiD3D::DEVTYPE_REF, D3DDEVTYPE_REF) && Same(NiD3D::DEVTYPE_SW, D3DDEVTYPE_SW) &&
                  Same(NiD3D::CREATE_MULTITHREADED, D3DCREATE_MULTITHREADED) &&
                  Same(NiD3D::CREATE_PUREDEVICE, D3DCREATE_PUREDEVICE) &&
                  Same(NiD3D::CREATE_SOFTWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING) &&
                  Same(NiD3D::CREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_HARDWARE_VERTEXPROCESSING) &&
                  Same(NiD3D::CREATE_MIXED_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING) &&
                  Same(NiD3D::ENUM_NO_WHQL_LEVEL, D3DENUM_NO_WHQL_LEVEL) &&
                  Same(NiD3D::MULTISAMPLE_NONE, D3DMULTISAMPLE_NONE) &&
                  Same(NiD3D::SWAPEFFECT_DISCARD, D3DSWAPEFFECT_DISCARD) &&
                  Same(NiD3D::SWAPEFFECT_FLIP, D3DSWAPEFFECT_FLIP) &&
                  Same(NiD3D::SWAPEFFECT_COPY, D3DSWAPEFFECT_COPY) &&
                  Same(NiD3D::SWAPEFFECT_COPY_VSYNC, D3DSWAPEFFECT_COPY_VSYNC) &&
                  Same(NiD3D::PRESENTFLAG_LOCKABLE_BACKBUFFER, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) &&
                  Same(NiD3D::PRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_DEFAULT) &&
                  Same(NiD3D::PRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_ONE) &&
                  Same(NiD3D::PRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_TWO) &&
                  Same(NiD3D::PRESENT_INTERVAL_THREE, D3DPRESENT_INTERVAL_THREE) &&
                  Same(NiD3D::PRESENT_INTERVAL_FOUR, D3DPRESENT_INTERVAL_FOUR) &&
                  Same(NiD3D::PRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_IMMEDIATE),
              "devices and presentation");
// Cube faces are compared at the first and the last one. GetCubeMapSurface casts the face number
// directly, so the faces between must keep Direct3D's order.
static_assert(Same(NiD3D::CLEAR_TARGET, D3DCLEAR_TARGET) && Same(NiD3D::CLEAR_ZBUFFER, D3DCLEAR_ZBUFFER) &&
                  Same(NiD3D::CLEAR_STENCIL, D3DCLEAR_STENCIL) && Same(NiD3D::TS_VIEW, D3DTS_VIEW) &&
                  Same(NiD3D::TS_PROJECTION, D3DTS_PROJECTION) && Same(NiD3D::TS_WORLD, D3DTS_WORLD) &&
                  Same(NiD3D::USAGE_RENDERTARGET, D3DUSAGE_RENDERTARGET) &&
                  Same(NiD3D::USAGE_DEPTHSTENCIL, D3DUSAGE_DEPTHSTENCIL) &&
                  Same(NiD3D::RTYPE_SURFACE, D3DRTYPE_SURFACE) &&
                  Same(NiD3D::RTYPE_TEXTURE, D3DRTYPE_TEXTURE) &&
                  Same(NiD3D::RTYPE_CUBETEXTURE, D3DRTYPE_CUBETEXTURE) &&
                  Same(NiD3D::POOL_DEFAULT, D3DPOOL_DEFAULT) && Same(NiD3D::POOL_MANAGED, D3DPOOL_MANAGED) &&
                  Same(NiD3D::CUBEMAP_FACE_POSITIVE_X, D3DCUBEMAP_FACE_POSITIVE_X) &&
                  Same(NiD3D::CUBEMAP_FACE_NEGATIVE_Z, D3DCUBEMAP_FACE_NEGATIVE_Z) &&
                  Same(NiD3D::LOCK_READONLY, D3DLOCK_READONLY) && Same(NiD3D::LIGHT_POINT, D3DLIGHT_POINT) &&
                  Same(NiD3D::LIGHT_SPOT, D3DLIGHT_SPOT) &&
                  Same(NiD3D::LIGHT_DIRECTIONAL, D3DLIGHT_DIRECTIONAL),
              "resources and lights");
// GetDeviceCaps copies the capability words whole, and a caller tests them with these bits; a
// wrong bit would report some other ability of the card.
static_assert(Same(NiD3D::CAPS2_CANRENDERWINDOWED, D3DCAPS2_CANRENDERWINDOWED) &&
                  Same(NiD3D::DEVCAPS_HWTRANSFORMANDLIGHT, D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
                  Same(NiD3D::PRASTERCAPS_FOGTABLE, D3DPRASTERCAPS_FOGTABLE) &&
                  Same(NiD3D::PRASTERCAPS_WBUFFER, D3DPRASTERCAPS_WBUFFER) &&
                  Same(NiD3D::PRASTERCAPS_WFOG, D3DPRASTERCAPS_WFOG) &&
                  Same(NiD3D::PTEXTURECAPS_SQUAREONLY, D3DPTEXTURECAPS_SQUAREONLY) &&
                  Same(NiD3D::PTEXTURECAPS_MIPCUBEMAP, D3DPTEXTURECAPS_MIPCUBEMAP),
              "capability bits");
// Failure codes have their top bit set and HRESULT is signed, so these are compared as HRESULT
// instead of through the unsigned helper.
static_assert(static_cast<HRESULT>(NiD3D::ERR_DEVICELOST) == D3DERR_DEVICELOST &&
                  static_cast<HRESULT>(NiD3D::ERR_DEVICENOTRESET) == D3DERR_DEVICENOTRESET &&
                  static_cast<HRESULT>(NiD3D::ERR_NOTAVAILABLE) == D3DERR_NOTAVAILABLE &&
                  static_cast<HRESULT>(NiD3D::ERR_INVALIDCALL) == D3DERR_INVALIDCALL,
              "result codes");

// The records are passed as they are.
static_assert(Same(NiD3D::FVF_XYZ, D3DFVF_XYZ) && Same(NiD3D::FVF_XYZRHW, D3DFVF_XYZRHW) &&
                  Same(NiD3D::FVF_XYZB3, D3DFVF_XYZB3) && Same(NiD3D::FVF_NORMAL, D3DFVF_NORMAL) &&
                  Same(NiD3D::FVF_DIFFUSE, D3DFVF_DIFFUSE) && Same(NiD3D::FVF_TEX1, D3DFVF_TEX1) &&
                  Same(NiD3D::FVF_TEXCOUNT_SHIFT, D3DFVF_TEXCOUNT_SHIFT) &&
                  Same(NiD3D::USAGE_WRITEONLY, D3DUSAGE_WRITEONLY) &&
                  Same(NiD3D::USAGE_DYNAMIC, D3DUSAGE_DYNAMIC) &&
                  Same(NiD3D::RTYPE_VERTEXBUFFER, D3DRTYPE_VERTEXBUFFER) &&
                  Same(NiD3D::RTYPE_INDEXBUFFER, D3DRTYPE_INDEXBUFFER) &&
                  Same(NiD3D::LOCK_NOOVERWRITE, D3DLOCK_NOOVERWRITE) &&
                  Same(NiD3D::LOCK_DISCARD, D3DLOCK_DISCARD) && Same(NiD3D::PT_LINELIST, D3DPT_LINELIST) &&
                  Same(NiD3D::PT_TRIANGLELIST, D3DPT_TRIANGLELIST) &&
                  Same(NiD3D::PT_TRIANGLESTRIP, D3DPT_TRIANGLESTRIP) &&
                  Same(NiD3D::PT_TRIANGLEFAN, D3DPT_TRIANGLEFAN),
              "buffer and drawing values");
// Buffer::GetDesc copies these records byte for byte, which needs equal sizes. Size is all that is
// compared, so a change in the order of fields would pass unnoticed.
static_assert(sizeof(NiD3D::VertexBufferDesc) == sizeof(D3DVERTEXBUFFER_DESC) &&
                  sizeof(NiD3D::IndexBufferDesc) == sizeof(D3DINDEXBUFFER_DESC),
              "buffer descriptions");
// SetMaterial hands the caller's record to Direct3D through a pointer cast, so it must be as large
// as the system's.
static_assert(sizeof(NiD3D::Material) == sizeof(D3DMATERIAL8), "material");
// Phi is the last field of D3DLIGHT8; its equal offset shows that the fields before it take the
// same room in total.
static_assert(sizeof(NiD3D::Light) == sizeof(D3DLIGHT8) &&
                  offsetof(NiD3D::Light, Phi) == offsetof(D3DLIGHT8, Phi),
              "light");
// SetViewport reads the caller's record in place through a cast, without a copy.
static_assert(sizeof(NiD3D::Viewport) == sizeof(D3DVIEWPORT8), "viewport");
// The rectangle is also handed to Clear as a D3DRECT, which like RECT is four LONG values. Arrays
// of both records are passed, so a difference in size would shift every entry after the first.
static_assert(sizeof(NiD3D::Rect) == sizeof(RECT) && sizeof(NiD3D::Point) == sizeof(POINT), "rectangle");
// The window handle is as wide as a pointer, so its offset and that of the last field show that
// padding falls in the same places on both sides. Reset and CreateDevice pass this record by a
// cast that also lets Direct3D write into it.
static_assert(sizeof(NiD3D::PresentParameters) == sizeof(D3DPRESENT_PARAMETERS) &&
                  offsetof(NiD3D::PresentParameters, hDeviceWindow) ==
                      offsetof(D3DPRESENT_PARAMETERS, hDeviceWindow) &&
                  offsetof(NiD3D::PresentParameters, FullScreen_PresentationInterval) ==
                      offsetof(D3DPRESENT_PARAMETERS, FullScreen_PresentationInterval),
              "presentation parameters");
// Direct3D fills the caller's record directly in EnumAdapterModes and GetAdapterDisplayMode;
// Format is the last field.
static_assert(sizeof(NiD3D::DisplayMode) == sizeof(D3DDISPLAYMODE) &&
                  offsetof(NiD3D::DisplayMode, Format) == offsetof(D3DDISPLAYMODE, Format),
              "display mode");
// Surface::GetDesc copies the whole record. Height is the last field, so its offset covers the
// room taken by the ones before it.
static_assert(sizeof(NiD3D::SurfaceDesc) == sizeof(D3DSURFACE_DESC) &&
                  offsetof(NiD3D::SurfaceDesc, Height) == offsetof(D3DSURFACE_DESC, Height),
              "surface description");
// GetAdapterIdentifier copies as many bytes as our array holds, so the system's string must be no
// shorter than that.
static_assert(sizeof(NiD3D::AdapterIdentifier::Description) == MAX_DEVICE_IDENTIFIER_STRING, "identifier");

// Holds one reference on the interface; the last release of the wrapper lets it go.
template <class Face, class Interface>
class Wrapped : public Face
{
public:
    // Takes over the reference that came with the pointer and adds none. Whoever passes an
    // interface in must not release it afterwards.
    explicit Wrapped(Interface* pkInterface)
        : m_pkInterface(pkInterface)
    {
    }
    // Counts the holders of the wrapper, not those of the interface behind it; however often this
    // is called, the interface keeps the single reference.
    unsigned int AddRef() override { return ++m_uiRefs; }
    unsigned int Release() override
    {
        // The count is copied first because the member is gone once the object has deleted itself,
        // and the answer is still needed.
        const unsigned int uiRefs = --m_uiRefs;
        if (uiRefs == 0)
            delete this;
        return uiRefs;
    }
    // Lends the pointer without adding a reference; it holds only as long as the wrapper does.
    Interface* Get() const { return m_pkInterface; }

protected:
    // Protected, so outside code cannot delete a wrapper or put one on the stack, and its end
    // comes through Release.
    ~Wrapped() override
    {
        if (m_pkInterface)
            m_pkInterface->Release();
    }

    Interface* m_pkInterface;
    // The creator owns the first reference: after one AddRef the count is 2, and the second
    // Release brings it to 0 and deletes the wrapper.
    unsigned int m_uiRefs = 1;
};

// A surface of any origin: a texture level, a cube face, a render target, a depth buffer or an
// image surface. They are told apart only by the interface behind the wrapper.
class Surface : public Wrapped<NiDX8Surface, IDirect3DSurface8>
{
public:
    using Wrapped::Wrapped;

    NiD3D::Result GetDesc(NiD3D::SurfaceDesc& kDesc) override
    {
        D3DSURFACE_DESC kReal;
        const HRESULT hr = m_pkInterface->GetDesc(&kReal);
        // The local record is uninitialised until the call succeeds, so it is copied only then; on
        // failure the caller's description stays as it was.
        if (SUCCEEDED(hr))
            std::memcpy(&kDesc, &kReal, sizeof(kDesc));
        return hr;
    }
    NiD3D::Result LockRect(NiD3D::LockedRect& kLocked, const NiD3D::Rect* pkRect,
                           unsigned int uiFlags) override
    {
        // Starts zeroed because the pitch and pointer are copied out whatever the result is: a
        // call that fails without writing then gives a null pointer and pitch 0.
        D3DLOCKED_RECT kReal = {};
        const HRESULT hr = m_pkInterface->LockRect(&kReal, reinterpret_cast<const RECT*>(pkRect), uiFlags);
        kLocked.Pitch = kReal.Pitch;
        kLocked.pBits = kReal.pBits;
        return hr;
    }
    NiD3D::Result UnlockRect() override { return m_pkInterface->UnlockRect(); }
};

// The cast is unchecked and relies on every NiDX8Surface that reaches this device being the
// wrapper above; another implementation of the face would be read as the wrong type. Null stays
// null, which lets SetRenderTarget be given no depth surface.
IDirect3DSurface8* Real(NiDX8Surface* pkSurface)
{
    return pkSurface ? static_cast<Surface*>(pkSurface)->Get() : nullptr;
}

// Wraps the surface a call gave out. The call must have returned before this runs: as an
// argument beside the call, the surface pointer could be read before the call wrote it.
NiD3D::Result HandOut(HRESULT hr, IDirect3DSurface8* pkReal, NiDX8Surface*& pkSurface)
{
    // Makes a new wrapper each time, even for an interface already wrapped, so comparing two
    // wrapper pointers does not tell whether they stand for the same surface. The new wrapper has
    // one reference, which the caller must release.
    pkSurface = (SUCCEEDED(hr) && pkReal) ? new Surface(pkReal) : nullptr;
    return hr;
}

// Plain and cube textures alike bind through their common base interface.
class BaseTexture : public NiDX8DeviceTexture
{
public:
    // Each texture class converts its own interface pointer to the base, where the compiler knows
    // both types. Device::SetTexture can then bind a texture without knowing which kind it has.
    virtual IDirect3DBaseTexture8* GetBase() const = 0;
};

// Relies on the device's textures all deriving from BaseTexture, as Texture and CubeTexture do.
// The virtual call picks the right interface; null passes through and empties the stage.
IDirect3DBaseTexture8* Real(NiDX8DeviceTexture* pkTexture)
{
    return pkTexture ? static_cast<BaseTexture*>(pkTexture)->GetBase() : nullptr;
}

// A plain texture, whose surfaces are named by the level alone.
class Texture : public Wrapped<BaseTexture, IDirect3DTexture8>
{
public:
    using Wrapped::Wrapped;

    IDirect3DBaseTexture8* GetBase() const override { return m_pkInterface; }
    unsigned int GetLevelCount() override { return m_pkInterface->GetLevelCount(); }
    NiD3D::Result GetSurfaceLevel(unsigned int uiLevel, NiDX8Surface*& pkSurface) override
    {
        // Starts null so that HandOut can also recognise a call that wrote no pointer.
        IDirect3DSurface8* pkReal = nullptr;
        const HRESULT hr = m_pkInterface->GetSurfaceLevel(uiLevel, &pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
    NiD3D::Result GetCubeMapSurface(unsigned int, unsigned int, NiDX8Surface*& pkSurface) override
    {
        // The common face offers this call for both kinds of texture, but a plain one has no
        // faces. The output is cleared as well, so a caller that looks only at the pointer still
        // finds none.
        pkSurface = nullptr;
        return D3DERR_INVALIDCALL;
    }
};

// A cube texture, whose surfaces need a face as well as a level. The two surface calls mirror
// those of Texture: the one that does not apply is refused.
class CubeTexture : public Wrapped<BaseTexture, IDirect3DCubeTexture8>
{
public:
    using Wrapped::Wrapped;

    IDirect3DBaseTexture8* GetBase() const override { return m_pkInterface; }
    unsigned int GetLevelCount() override { return m_pkInterface->GetLevelCount(); }
    NiD3D::Result GetSurfaceLevel(unsigned int, NiDX8Surface*& pkSurface) override
    {
        // A level alone would leave open which of the six faces is meant, so no face is assumed
        // and the call is refused.
        pkSurface = nullptr;
        return D3DERR_INVALIDCALL;
    }
    NiD3D::Result GetCubeMapSurface(unsigned int uiFace, unsigned int uiLevel,
                                    NiDX8Surface*& pkSurface) override
    {
        IDirect3DSurface8* pkReal = nullptr;
        // The face number is cast as it is, 0 for positive X up to 5 for negative Z; Direct3D
        // judges whether it is in range.
        const HRESULT hr =
            m_pkInterface->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(uiFace), uiLevel, &pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
};

// A vertex or an index buffer: the two interfaces differ only in their description.
template <class Face, class Interface, class Desc, class RealDesc>
class Buffer : public Wrapped<Face, Interface>
{
public:
    using Wrapped<Face, Interface>::Wrapped;

    NiD3D::Result GetDesc(Desc& kDesc) override
    {
        RealDesc kReal;
        // The member is reached through this-> because the base class depends on the template
        // parameters, and a bare name would not be looked up there.
        const HRESULT hr = this->m_pkInterface->GetDesc(&kReal);
        // Copies only after success, and by the size of our record, which the static_assert on
        // buffer descriptions keeps equal to the system's.
        if (SUCCEEDED(hr))
            std::memcpy(&kDesc, &kReal, sizeof(kDesc));
        return hr;
    }
    NiD3D::Result Lock(unsigned int uiOffset, unsigned int uiSize, void*& pvData,
                       unsigned int uiFlags) override
    {
        // Direct3D wants a BYTE pointer to fill while the face gives out a void pointer, and the
        // address of one cannot stand in for the other, so a local takes the value first.
        BYTE* pucData = nullptr;
        const HRESULT hr = this->m_pkInterface->Lock(uiOffset, uiSize, &pucData, uiFlags);
        // A failed lock gives null, so the pointer alone tells a caller whether there is memory to
        // write into. A successful lock must be paired with Unlock before the buffer is drawn
        // from.
        pvData = SUCCEEDED(hr) ? pucData : nullptr;
        return hr;
    }
    NiD3D::Result Unlock() override { return this->m_pkInterface->Unlock(); }
};

using VertexBuffer =
    Buffer<NiDX8VertexBuffer, IDirect3DVertexBuffer8, NiD3D::VertexBufferDesc, D3DVERTEXBUFFER_DESC>;
using IndexBuffer =
    Buffer<NiDX8IndexBuffer, IDirect3DIndexBuffer8, NiD3D::IndexBufferDesc, D3DINDEXBUFFER_DESC>;

// Forwards the drawing calls, turning wrappers into their interfaces on the way in and new
// interfaces into wrappers on the way out. The state it adds is a pair of window handles: creation
// and Reset settle where frames go, and Present uses that.
class Device : public Wrapped<NiDX8Device, IDirect3DDevice8>
{
public:
    Device(IDirect3DDevice8* pkInterface, const D3DPRESENT_PARAMETERS& kParams, HWND hFocusWindow)
        : Wrapped(pkInterface)
        , m_hFocusWindow(hFocusWindow)
    {
        // Runs in the body, after the focus window is stored, because that window is the fallback
        // when the parameters name none.
        RememberWindow(kParams);
    }

    NiD3D::Result TestCooperativeLevel() override { return m_pkInterface->TestCooperativeLevel(); }
    NiD3D::Result Reset(NiD3D::PresentParameters& kParams) override
    {
        // The caller's own record is passed, not a copy, so whatever Direct3D writes into it
        // during the reset reaches the caller.
        D3DPRESENT_PARAMETERS* pkParams = reinterpret_cast<D3DPRESENT_PARAMETERS*>(&kParams);
        const HRESULT hr = m_pkInterface->Reset(pkParams);
        // A reset may change the device window or the windowed mode, so the place for frames is
        // worked out again. After a failed reset the earlier choice stays.
        if (SUCCEEDED(hr))
            RememberWindow(*pkParams);
        return hr;
    }
    NiD3D::Result Present() override
    {
        // The handle was remembered at creation or reset and the window may have been destroyed
        // since; then the frame takes the plain path at the end.
        if (m_hChildWindow && IsWindow(m_hChildWindow))
        {
            // The target window is asked for again at every frame instead of being stored beside
            // the child.
            const HWND hTop = NiPresentWindow(m_hChildWindow, true);
            RECT kPlace;
            // When the child is itself the target, or its client area cannot be read, no rectangle
            // is needed or known and the plain path below is taken.
            if (hTop != m_hChildWindow && GetClientRect(m_hChildWindow, &kPlace))
            {
                // A RECT is read as two points, its top left and bottom right corners, and both
                // are moved from the child's client coordinates to the target's. A 640 by 480
                // child lying at (10, 30) turns (0, 0, 640, 480) into (10, 30, 650, 510).
                MapWindowPoints(m_hChildWindow, hTop, reinterpret_cast<POINT*>(&kPlace), 2);
                // The whole back buffer goes to the child's place inside the target window.
                // Without the rectangle the picture would be stretched over the target's full
                // client area. Direct3D 8 takes such a rectangle only with a copy swap effect.
                return m_pkInterface->Present(nullptr, &kPlace, hTop, nullptr);
            }
        }
        // With no rectangles and no window given, Direct3D shows the whole back buffer in the
        // device's own window.
        return m_pkInterface->Present(nullptr, nullptr, nullptr, nullptr);
    }
    NiD3D::Result BeginScene() override { return m_pkInterface->BeginScene(); }
    NiD3D::Result EndScene() override { return m_pkInterface->EndScene(); }
    NiD3D::Result Clear(unsigned int uiCount, const NiD3D::Rect* pkRects, unsigned int uiFlags,
                        unsigned int uiColor, float fZ, unsigned int uiStencil) override
    {
        // A count of 0 with null rectangles clears the whole viewport. The flags decide which of
        // colour, depth and stencil are used; the other values are ignored.
        return m_pkInterface->Clear(uiCount, reinterpret_cast<const D3DRECT*>(pkRects), uiFlags, uiColor, fZ,
                                    uiStencil);
    }
    NiD3D::Result SetViewport(const NiD3D::Viewport& kViewport) override
    {
        return m_pkInterface->SetViewport(reinterpret_cast<const D3DVIEWPORT8*>(&kViewport));
    }
    NiD3D::Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        // The sixteen floats are copied in their order, 64 bytes without transposing, so the
        // caller must supply the matrix in Direct3D's row-vector layout.
        D3DMATRIX kMatrix;
        std::memcpy(&kMatrix, afMatrix, sizeof(kMatrix));
        return m_pkInterface->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(uiType), &kMatrix);
    }
    NiD3D::Result GetRenderTarget(NiDX8Surface*& pkSurface) override
    {
        IDirect3DSurface8* pkReal = nullptr;
        // Direct3D adds a reference to the surface it gives out, and the wrapper takes that one
        // over. Each call needs its own Release by the caller, or the target stays alive and a
        // later Reset fails.
        const HRESULT hr = m_pkInterface->GetRenderTarget(&pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
    NiD3D::Result GetDepthStencilSurface(NiDX8Surface*& pkSurface) override
    {
        IDirect3DSurface8* pkReal = nullptr;
        // A device without a depth surface reports an error here, which leaves the output null.
        const HRESULT hr = m_pkInterface->GetDepthStencilSurface(&pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
    NiD3D::Result SetRenderTarget(NiDX8Surface* pkColor, NiDX8Surface* pkDepth) override
    {
        // Null arguments reach Direct3D as null: no colour surface keeps the present one, and no
        // depth surface turns depth buffering off.
        return m_pkInterface->SetRenderTarget(Real(pkColor), Real(pkDepth));
    }
    NiD3D::Result CreateImageSurface(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormat,
                                     NiDX8Surface*& pkSurface) override
    {
        IDirect3DSurface8* pkReal = nullptr;
        // Image surfaces lie in system memory; they serve as source or destination of CopyRects
        // and cannot be drawn into.
        const HRESULT hr =
            m_pkInterface->CreateImageSurface(uiWidth, uiHeight, static_cast<D3DFORMAT>(uiFormat), &pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
    NiD3D::Result CopyRects(NiDX8Surface* pkSource, const NiD3D::Rect* pkRects, unsigned int uiCount,
                            NiDX8Surface* pkDest, const NiD3D::Point* pkPoints) override
    {
        // Rectangle i is copied to point i, so both arrays need uiCount entries when given. Null
        // rectangles with a count of 0 copy the whole surface.
        return m_pkInterface->CopyRects(Real(pkSource), reinterpret_cast<const RECT*>(pkRects), uiCount,
                                        Real(pkDest), reinterpret_cast<const POINT*>(pkPoints));
    }
    NiD3D::Result SetRenderState(unsigned int uiState, unsigned int uiValue) override
    {
        // Repeated values are not filtered here; each call reaches the device. State numbers
        // outside the checked ones are passed on as they come.
        return m_pkInterface->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue);
    }
    NiD3D::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                       unsigned int uiValue) override
    {
        // The value is a plain number even for states that are really floats, such as the mipmap
        // bias; a caller passes the float's bits, not a rounded integer.
        return m_pkInterface->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiType),
                                                   uiValue);
    }
    NiD3D::Result SetTexture(unsigned int uiStage, NiDX8DeviceTexture* pkTexture) override
    {
        // Setting a texture makes Direct3D hold its own reference to the interface, so a bound
        // texture lives on until its stage is emptied or given another, even if the wrapper goes
        // first.
        return m_pkInterface->SetTexture(uiStage, Real(pkTexture));
    }
    NiD3D::Result SetPixelShader(unsigned int uiHandle) override
    {
        return m_pkInterface->SetPixelShader(uiHandle);
    }
    NiD3D::Result SetVertexShader(unsigned int uiHandle) override
    {
        // The number is either a vertex format code or a handle from CreateVertexShader.
        // NiDX8VertexShader::GetHandle uses the first kind to move the device off a shader before
        // deleting it.
        return m_pkInterface->SetVertexShader(uiHandle);
    }
    NiD3D::Result CreateVertexShader(const unsigned int* puiDeclaration, const unsigned int* puiFunction,
                                     unsigned int& uiHandle, unsigned int uiUsage) override
    {
        // DWORD is unsigned long, a type of its own although equally wide on Windows, so the
        // handle goes through a local and the token arrays through casts.
        DWORD dwHandle = 0;
        const HRESULT hr = m_pkInterface->CreateVertexShader(reinterpret_cast<const DWORD*>(puiDeclaration),
                                                             reinterpret_cast<const DWORD*>(puiFunction),
                                                             &dwHandle, uiUsage);
        // 0 stands for no handle, the same meaning NiDX8VertexShader gives its kept handle. The
        // output is written on failure too, so an old value in the caller's variable does not
        // survive.
        uiHandle = SUCCEEDED(hr) ? dwHandle : 0;
        return hr;
    }
    NiD3D::Result DeleteVertexShader(unsigned int uiHandle) override
    {
        return m_pkInterface->DeleteVertexShader(uiHandle);
    }
    NiD3D::Result SetMaterial(const NiD3D::Material& kMaterial) override
    {
        // The record is read in place through a cast; the size check near the top is what this
        // rests on.
        return m_pkInterface->SetMaterial(reinterpret_cast<const D3DMATERIAL8*>(&kMaterial));
    }
    NiD3D::Result SetLight(unsigned int uiIndex, const NiD3D::Light& kLight) override
    {
        // Setting a light does not switch it on; LightEnable does that separately for the same
        // index.
        return m_pkInterface->SetLight(uiIndex, reinterpret_cast<const D3DLIGHT8*>(&kLight));
    }
    NiD3D::Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        // Maps to the system's TRUE and FALSE, as BOOL is an integer type and not bool.
        return m_pkInterface->LightEnable(uiIndex, bEnable ? TRUE : FALSE);
    }
    NiD3D::Result ClearStreamSource(unsigned int uiStream) override
    {
        // A null buffer with stride 0 unbinds the stream. The device then drops its reference,
        // which matters before a buffer is freed or the device is reset.
        return m_pkInterface->SetStreamSource(uiStream, nullptr, 0);
    }
    // Drops the device's reference to the index buffer, as ClearStreamSource does for a stream.
    NiD3D::Result ClearIndices() override { return m_pkInterface->SetIndices(nullptr, 0); }
    NiD3D::Result CreateTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
                                unsigned int uiUsage, unsigned int uiFormat, unsigned int uiPool,
                                NiDX8DeviceTexture*& pkTexture) override
    {
        IDirect3DTexture8* pkReal = nullptr;
        // Usage and pool must suit each other: a render target has to lie in the default pool, and
        // what lies there must be released before Reset.
        const HRESULT hr = m_pkInterface->CreateTexture(uiWidth, uiHeight, uiLevels, uiUsage,
                                                        static_cast<D3DFORMAT>(uiFormat),
                                                        static_cast<D3DPOOL>(uiPool), &pkReal);
        // The wrapper is made only after the call has returned, for the reason given at HandOut.
        // Any failure leaves the output null while the result still carries the code.
        pkTexture = (SUCCEEDED(hr) && pkReal) ? new Texture(pkReal) : nullptr;
        return hr;
    }
    NiD3D::Result CreateCubeTexture(unsigned int uiEdge, unsigned int uiLevels, unsigned int uiUsage,
                                    unsigned int uiFormat, unsigned int uiPool,
                                    NiDX8DeviceTexture*& pkTexture) override
    {
        IDirect3DCubeTexture8* pkReal = nullptr;
        // One edge length serves for all six faces, since they are square and equal in size.
        const HRESULT hr =
            m_pkInterface->CreateCubeTexture(uiEdge, uiLevels, uiUsage, static_cast<D3DFORMAT>(uiFormat),
                                             static_cast<D3DPOOL>(uiPool), &pkReal);
        // The class made here decides what GetBase and the surface calls do later; both classes
        // look the same through the face.
        pkTexture = (SUCCEEDED(hr) && pkReal) ? new CubeTexture(pkReal) : nullptr;
        return hr;
    }
    NiD3D::Result CreateDepthStencilSurface(unsigned int uiWidth, unsigned int uiHeight,
                                            unsigned int uiFormat, unsigned int uiMultiSample,
                                            NiDX8Surface*& pkSurface) override
    {
        IDirect3DSurface8* pkReal = nullptr;
        // The multisample type has to equal that of the colour surface it is used with, or the
        // pair cannot be set together.
        const HRESULT hr = m_pkInterface->CreateDepthStencilSurface(
            uiWidth, uiHeight, static_cast<D3DFORMAT>(uiFormat),
            static_cast<D3DMULTISAMPLE_TYPE>(uiMultiSample), &pkReal);
        return HandOut(hr, pkReal, pkSurface);
    }
    NiD3D::Result CreateVertexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFVF,
                                     unsigned int uiPool, NiDX8VertexBuffer*& pkBuffer) override
    {
        IDirect3DVertexBuffer8* pkReal = nullptr;
        // The length is in bytes, not vertices: 100 vertices of stride 32 need 3200. A format of 0
        // makes a buffer bound to no fixed vertex format, as used with shaders.
        const HRESULT hr = m_pkInterface->CreateVertexBuffer(uiLength, uiUsage, uiFVF,
                                                             static_cast<D3DPOOL>(uiPool), &pkReal);
        // It must be this very wrapper class, because SetStreamSource casts back to it without a
        // check.
        pkBuffer = (SUCCEEDED(hr) && pkReal) ? new VertexBuffer(pkReal) : nullptr;
        return hr;
    }
    NiD3D::Result CreateIndexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFormat,
                                    unsigned int uiPool, NiDX8IndexBuffer*& pkBuffer) override
    {
        IDirect3DIndexBuffer8* pkReal = nullptr;
        // The format sets the width of an index, 2 or 4 bytes, while the length counts bytes: 300
        // indices of 16 bits need 600.
        const HRESULT hr = m_pkInterface->CreateIndexBuffer(
            uiLength, uiUsage, static_cast<D3DFORMAT>(uiFormat), static_cast<D3DPOOL>(uiPool), &pkReal);
        // SetIndices casts back to this wrapper class without a check, so index buffers must come
        // from here.
        pkBuffer = (SUCCEEDED(hr) && pkReal) ? new IndexBuffer(pkReal) : nullptr;
        return hr;
    }
    NiD3D::Result SetStreamSource(unsigned int uiStream, NiDX8VertexBuffer* pkBuffer,
                                  unsigned int uiStride) override
    {
        // The cast goes to the concrete wrapper to reach its interface; null unbinds the stream.
        // The stride is the caller's word and must equal that of the vertices written, or each
        // vertex after the first is read from the wrong place.
        return m_pkInterface->SetStreamSource(
            uiStream, pkBuffer ? static_cast<VertexBuffer*>(pkBuffer)->Get() : nullptr, uiStride);
    }
    NiD3D::Result SetIndices(NiDX8IndexBuffer* pkBuffer, unsigned int uiBaseVertex) override
    {
        // Direct3D adds the base vertex to each index it reads: index 3 with base 100 fetches
        // vertex 103. Indices can so stay counted from 0 while the vertices lie anywhere in a
        // shared buffer.
        return m_pkInterface->SetIndices(pkBuffer ? static_cast<IndexBuffer*>(pkBuffer)->Get() : nullptr,
                                         uiBaseVertex);
    }
    NiD3D::Result DrawPrimitive(unsigned int uiType, unsigned int uiStartVertex,
                                unsigned int uiPrimitives) override
    {
        // The count is of primitives, not vertices: 12 vertices make 4 triangles as a list but 10
        // as a strip.
        return m_pkInterface->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(uiType), uiStartVertex,
                                            uiPrimitives);
    }
    NiD3D::Result DrawIndexedPrimitive(unsigned int uiType, unsigned int uiMinIndex, unsigned int uiVertices,
                                       unsigned int uiStartIndex, unsigned int uiPrimitives) override
    {
        // The minimum index and the vertex count describe the span of vertices the indices touch,
        // counted from the base vertex given to SetIndices. The start index is a position in the
        // index buffer, in indices and not in bytes.
        return m_pkInterface->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(uiType), uiMinIndex,
                                                   uiVertices, uiStartIndex, uiPrimitives);
    }

private:
    // A child device window whose frames go to its top-level window (NiPresentWindow), or none.
    void RememberWindow(const D3DPRESENT_PARAMETERS& kParams)
    {
        // Parameters may leave the device window null; Direct3D then uses the focus window, and
        // the same choice is made here.
        const HWND hWindow = kParams.hDeviceWindow ? kParams.hDeviceWindow : m_hFocusWindow;
        // A window is remembered only when NiPresentWindow names a different one for it. Otherwise
        // the member is null, which sends Present straight down its plain path.
        m_hChildWindow = NiPresentWindow(hWindow, kParams.Windowed != FALSE) != hWindow ? hWindow : nullptr;
    }

    // Kept for the device's whole life, since the parameters of a later Reset may again name no
    // device window.
    HWND m_hFocusWindow = nullptr;
    // Null means that frames go to the device window itself. It is written anew by each successful
    // Reset, so no handle from an earlier window is left in use.
    HWND m_hChildWindow = nullptr;
};

// The entry object: it answers questions about adapters, modes and formats before a device exists,
// and creates the device. The queries keep no state here, so they may be asked in any order.
class Direct3D : public Wrapped<NiDX8Direct3D, IDirect3D8>
{
public:
    using Wrapped::Wrapped;

    unsigned int GetAdapterCount() override { return m_pkInterface->GetAdapterCount(); }
    NiD3D::Result GetAdapterIdentifier(unsigned int uiAdapter, unsigned int uiFlags,
                                       NiD3D::AdapterIdentifier& kIdentifier) override
    {
        // A local record of the system's type takes the answer, because only the driver and
        // description strings are passed on.
        D3DADAPTER_IDENTIFIER8 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        const HRESULT hr = m_pkInterface->GetAdapterIdentifier(uiAdapter, uiFlags, &kReal);
        if (SUCCEEDED(hr))
        {
            // The lengths are those of our arrays, so the copies fill the caller's strings without
            // running over them.
            std::memcpy(kIdentifier.Driver, kReal.Driver, sizeof(kIdentifier.Driver));
            std::memcpy(kIdentifier.Description, kReal.Description, sizeof(kIdentifier.Description));
            // A name that fills its whole array would have no end mark; the last byte is set to 0
            // so that both can be read as C strings.
            kIdentifier.Driver[sizeof(kIdentifier.Driver) - 1] = '\0';
            kIdentifier.Description[sizeof(kIdentifier.Description) - 1] = '\0';
        }
        return hr;
    }
    unsigned int GetAdapterModeCount(unsigned int uiAdapter) override
    {
        return m_pkInterface->GetAdapterModeCount(uiAdapter);
    }
    NiD3D::Result EnumAdapterModes(unsigned int uiAdapter, unsigned int uiMode,
                                   NiD3D::DisplayMode& kMode) override
    {
        // The mode is written straight into the caller's record. Valid mode numbers run from 0 to
        // one below GetAdapterModeCount for the same adapter.
        return m_pkInterface->EnumAdapterModes(uiAdapter, uiMode, reinterpret_cast<D3DDISPLAYMODE*>(&kMode));
    }
    NiD3D::Result GetAdapterDisplayMode(unsigned int uiAdapter, NiD3D::DisplayMode& kMode) override
    {
        // This is the desktop's present mode, which a windowed device has to fit; EnumAdapterModes
        // lists what the adapter could be switched to.
        return m_pkInterface->GetAdapterDisplayMode(uiAdapter, reinterpret_cast<D3DDISPLAYMODE*>(&kMode));
    }
    NiD3D::Result CheckDeviceType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                  unsigned int uiDisplayFormat, unsigned int uiBackBufferFormat,
                                  bool bWindowed) override
    {
        // The display and back buffer formats are given separately because they may differ, for
        // instance when the back buffer has an alpha channel and the display has none.
        return m_pkInterface->CheckDeviceType(
            uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), static_cast<D3DFORMAT>(uiDisplayFormat),
            static_cast<D3DFORMAT>(uiBackBufferFormat), bWindowed ? TRUE : FALSE);
    }
    NiD3D::Result CheckDeviceFormat(unsigned int uiAdapter, unsigned int uiDeviceType,
                                    unsigned int uiAdapterFormat, unsigned int uiUsage,
                                    unsigned int uiResourceType, unsigned int uiCheckFormat) override
    {
        // The answer depends on the adapter's display format too, so a format accepted in one mode
        // has to be asked about again for another.
        return m_pkInterface->CheckDeviceFormat(
            uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), static_cast<D3DFORMAT>(uiAdapterFormat),
            uiUsage, static_cast<D3DRESOURCETYPE>(uiResourceType), static_cast<D3DFORMAT>(uiCheckFormat));
    }
    NiD3D::Result CheckDepthStencilMatch(unsigned int uiAdapter, unsigned int uiDeviceType,
                                         unsigned int uiAdapterFormat, unsigned int uiRenderTargetFormat,
                                         unsigned int uiDepthStencilFormat) override
    {
        // A depth format may exist on its own and still not work with a given render target; this
        // asks about the pair, after CheckDeviceFormat has been asked about each.
        return m_pkInterface->CheckDepthStencilMatch(
            uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), static_cast<D3DFORMAT>(uiAdapterFormat),
            static_cast<D3DFORMAT>(uiRenderTargetFormat), static_cast<D3DFORMAT>(uiDepthStencilFormat));
    }
    NiD3D::Result CheckDeviceMultiSampleType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                             unsigned int uiSurfaceFormat, bool bWindowed,
                                             unsigned int uiMultiSampleType) override
    {
        // The answer holds for one surface format, so colour and depth formats each need their own
        // call before multisampling is used.
        return m_pkInterface->CheckDeviceMultiSampleType(
            uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), static_cast<D3DFORMAT>(uiSurfaceFormat),
            bWindowed ? TRUE : FALSE, static_cast<D3DMULTISAMPLE_TYPE>(uiMultiSampleType));
    }
    NiD3D::Result GetDeviceCaps(unsigned int uiAdapter, unsigned int uiDeviceType,
                                NiD3D::Caps& kCaps) override
    {
        D3DCAPS8 kReal;
        std::memset(&kReal, 0, sizeof(kReal));
        const HRESULT hr =
            m_pkInterface->GetDeviceCaps(uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), &kReal);
        if (SUCCEEDED(hr))
        {
            // The fields are copied one by one, since our record holds a selection of the system's
            // and the two do not share a layout. A field added to NiD3D::Caps stays unset until it
            // is copied here as well; on failure the caller's record is left untouched.
            kCaps.DeviceType = kReal.DeviceType;
            kCaps.Caps2 = kReal.Caps2;
            kCaps.PresentationIntervals = kReal.PresentationIntervals;
            kCaps.DevCaps = kReal.DevCaps;
            kCaps.RasterCaps = kReal.RasterCaps;
            kCaps.TextureCaps = kReal.TextureCaps;
            kCaps.TextureAddressCaps = kReal.TextureAddressCaps;
            kCaps.TextureOpCaps = kReal.TextureOpCaps;
            kCaps.MaxTextureBlendStages = kReal.MaxTextureBlendStages;
            kCaps.MaxSimultaneousTextures = kReal.MaxSimultaneousTextures;
            kCaps.MaxVertexBlendMatrices = kReal.MaxVertexBlendMatrices;
        }
        return hr;
    }
    NiD3D::Result CreateDevice(unsigned int uiAdapter, unsigned int uiDeviceType, void* pvFocusWindow,
                               unsigned int uiBehaviour, NiD3D::PresentParameters& kParams,
                               NiDX8Device*& pkDevice) override
    {
        IDirect3DDevice8* pkReal = nullptr;
        // The caller's parameters are passed in place, so values that Direct3D fills in, such as a
        // back buffer size given as 0 for a window, come back to the caller.
        const HRESULT hr = m_pkInterface->CreateDevice(
            uiAdapter, static_cast<D3DDEVTYPE>(uiDeviceType), static_cast<HWND>(pvFocusWindow), uiBehaviour,
            reinterpret_cast<D3DPRESENT_PARAMETERS*>(&kParams), &pkReal);
        // The wrapper is built after the call and so reads the parameters as Direct3D left them.
        // It also gets the focus window, which the presentation record does not contain.
        pkDevice = (SUCCEEDED(hr) && pkReal)
                       ? new Device(pkReal, *reinterpret_cast<const D3DPRESENT_PARAMETERS*>(&kParams),
                                    static_cast<HWND>(pvFocusWindow))
                       : nullptr;
        return hr;
    }
};

// WINAPI must stay in the type: with another calling convention a 32-bit program would leave the
// stack unbalanced after the call.
typedef IDirect3D8*(WINAPI* CreateEntry)(UINT);
// Also serves as the sign that the library is loaded: OpenSystemDirect3D loads only while this is
// null.
CreateEntry g_pfnCreate = nullptr;
// Kept so that the library can be let go again; it is null whenever nothing is loaded.
HMODULE g_hLibrary = nullptr;
} // namespace

NiDX8Direct3D* NiDX8Platform::OpenSystemDirect3D()
{
    // Later calls skip the loading and reuse the entry, but each one still creates a Direct3D
    // object of its own.
    if (!g_pfnCreate)
    {
        // Loading by name at run time means the program starts even where the library is absent;
        // the caller then gets none instead of the system refusing to run it.
        g_hLibrary = LoadLibraryA("D3D8.DLL");
        if (!g_hLibrary)
            return nullptr;
        // GetProcAddress answers a pointer of a general function type; it has to be turned back
        // into the entry's real signature before it can be called.
        g_pfnCreate = reinterpret_cast<CreateEntry>(
            reinterpret_cast<void*>(GetProcAddress(g_hLibrary, "Direct3DCreate8")));
        if (!g_pfnCreate)
        {
            // A library without the entry is of no use, so it is let go and the handle cleared.
            // The next call then starts from the beginning, and no load is left uncounted.
            FreeLibrary(g_hLibrary);
            g_hLibrary = nullptr;
            return nullptr;
        }
    }
    // The version is the one of the header compiled against, and the entry answers null when the
    // installed runtime does not support it. The library stays loaded in that case, ready for
    // another try.
    IDirect3D8* pkReal = g_pfnCreate(D3D_SDK_VERSION);
    return pkReal ? new Direct3D(pkReal) : nullptr;
}

// Every object that came from OpenSystemDirect3D, and what was created through it, must be
// released first, because the wrappers call into the library's code. Calling this twice or without
// an open does nothing, and a later open loads the library again.
void NiDX8Platform::CloseSystemDirect3D()
{
    // Cleared along with the library, since the address points into it and would otherwise be
    // called after the code is gone.
    g_pfnCreate = nullptr;
    if (g_hLibrary)
    {
        FreeLibrary(g_hLibrary);
        g_hLibrary = nullptr;
    }
}
