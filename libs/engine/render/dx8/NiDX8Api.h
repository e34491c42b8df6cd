// The Direct3D 8 numbers the renderer speaks: state ids, formats, flags, result codes and the
// plain records of its calls, with the values and layouts of the public Direct3D 8 interface.
// The renderer's logic uses only these, so it compiles and is tested without a system header;
// the Windows adapter (win32/) checks every value against the real header when it is built.
#pragma once

#include "libs/engine/render/common/NiD3DPropertyTables.h"
#include "libs/engine/render/common/NiD3DRecords.h"

#include <cstdint>

namespace NiD3D
{
// Render states.
enum : unsigned int
{
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_LINEPATTERN = 10,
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
    RS_FOGCOLOR = 34,
    // Fog start, end and density are floats, but a Direct3D 8 render state is set as a 32-bit
    // integer, so the float's bit pattern is passed, not its converted value: 1.0f goes in as
    // 0x3F800000. The point size, point scale and tween factor states follow the same rule.
    RS_FOGTABLEMODE = 35,
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_FOGDENSITY = 38,
    RS_EDGEANTIALIAS = 40,
    RS_ZBIAS = 47,
    RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_STENCILWRITEMASK = 59,
    RS_TEXTUREFACTOR = 60,
    // One wrap state per texture coordinate set, with consecutive ids, so set n is RS_WRAP0 + n:
    // set 3 gives 131, and set 7 gives RS_WRAP7.
    RS_WRAP0 = 128,
    RS_WRAP7 = 135,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_FOGVERTEXMODE = 140,
    RS_COLORVERTEX = 141,
    RS_LOCALVIEWER = 142,
    RS_NORMALIZENORMALS = 143,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_VERTEXBLEND = 151,
    RS_CLIPPLANEENABLE = 152,
    RS_SOFTWAREVERTEXPROCESSING = 153,
    RS_POINTSIZE = 154,
    RS_POINTSIZE_MIN = 155,
    RS_POINTSPRITEENABLE = 156,
    RS_POINTSCALEENABLE = 157,
    RS_POINTSCALE_A = 158,
    RS_POINTSCALE_B = 159,
    RS_POINTSCALE_C = 160,
    RS_MULTISAMPLEANTIALIAS = 161,
    RS_MULTISAMPLEMASK = 162,
    RS_PATCHEDGESTYLE = 163,
    RS_PATCHSEGMENTS = 164,
    RS_DEBUGMONITORTOKEN = 165,
    RS_POINTSIZE_MAX = 166,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
    RS_COLORWRITEENABLE = 168,
    RS_TWEENFACTOR = 170,
    RS_BLENDOP = 171,
    RS_POSITIONORDER = 172,
    RS_NORMALORDER = 173,
    // An exclusive bound for a table indexed by state id, not the number of states named here. The
    // highest id above is 173, so each one fits.
    RENDER_STATE_COUNT = 256
};

// Texture-stage states.
enum : unsigned int
{
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    // The four bump matrix entries, like the luminance scale and offset and the mipmap bias below,
    // are floats passed as their bit pattern.
    TSS_BUMPENVMAT00 = 7,
    TSS_BUMPENVMAT01 = 8,
    TSS_BUMPENVMAT10 = 9,
    TSS_BUMPENVMAT11 = 10,
    // Holds two things in one word: the coordinate set in the low 16 bits and a TCI_ source in the
    // high 16 bits. Camera-space position with set 1 is 0x20000 | 1 = 0x20001.
    TSS_TEXCOORDINDEX = 11,
    // In Direct3D 8, addressing and filtering are states of the texture stage, so they share this
    // id range with the colour operations.
    TSS_ADDRESSU = 13,
    TSS_ADDRESSV = 14,
    TSS_BORDERCOLOR = 15,
    TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
    TSS_MIPFILTER = 18,
    TSS_MIPMAPLODBIAS = 19,
    TSS_MAXMIPLEVEL = 20,
    TSS_MAXANISOTROPY = 21,
    TSS_BUMPENVLSCALE = 22,
    TSS_BUMPENVLOFFSET = 23,
    TSS_TEXTURETRANSFORMFLAGS = 24,
    TSS_ADDRESSW = 25,
    TSS_COLORARG0 = 26,
    TSS_ALPHAARG0 = 27,
    TSS_RESULTARG = 28,
    // As with the render states, this is an exclusive bound for indexing by id; the highest id
    // above is 28.
    STAGE_STATE_COUNT = 32,
    TEXTURE_STAGE_COUNT = 8
};

// Values of the states above.
enum : unsigned int
{
    // Numbers repeat between groups: FILL_WIREFRAME, CULL_CW and SHADE_GOURAUD are all 2. These
    // enumerators are unscoped and unsigned, so the compiler will not catch a value passed to the
    // wrong state.
    ZB_FALSE = 0,
    ZB_TRUE = 1,
    ZB_USEW = 2,
    FILL_WIREFRAME = 2,
    FILL_SOLID = 3,
    SHADE_FLAT = 1,
    SHADE_GOURAUD = 2,
    CULL_NONE = 1,
    CULL_CW = 2,
    CULL_CCW = 3,
    FOG_NONE = 0,
    FOG_LINEAR = 3,
    MCS_MATERIAL = 0,
    MCS_COLOR1 = 1,
    MCS_COLOR2 = 2,
    // Disable is 1, not 0, so a zero-filled stage record does not mean a disabled stage. Disabling
    // a stage also ends the blending cascade for the stages after it.
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_MODULATE = 4,
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2
};

// Texture-stage operations, arguments, addressing, filters and coordinate sources.
enum : unsigned int
{
    TOP_SELECTARG2 = 3,
    TOP_MODULATE2X = 5,
    TOP_ADD = 7,
    TOP_BLENDTEXTUREALPHA = 13,
    TOP_BUMPENVMAP = 22,
    TOP_BUMPENVMAPLUMINANCE = 23,
    TA_TFACTOR = 3,
    TADDRESS_WRAP = 1,
    TADDRESS_CLAMP = 3,
    TEXF_NONE = 0,
    TEXF_POINT = 1,
    TEXF_LINEAR = 2,
    TTFF_DISABLE = 0,
    TTFF_COUNT2 = 2,
    TTFF_COUNT3 = 3,
    // A flag to be combined with a coordinate count: projected three-component coordinates are 256
    // | 3 = 259.
    TTFF_PROJECTED = 256,
    TCI_CAMERASPACENORMAL = 0x10000,
    TCI_CAMERASPACEPOSITION = 0x20000,
    TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    // The texture matrix of stage n is TS_TEXTURE0 + n, so stages 0 to 7 use 16 to 23.
    TS_TEXTURE0 = 16,
    // The capability bit of a texture operation is 1 << (operation - 1). TOP_BUMPENVMAP is 22,
    // giving 1 << 21 = 0x00200000; the luminance variant is 23, giving 0x00400000.
    TOPCAPS_BUMPENVMAP = 0x00200000,
    TOPCAPS_BUMPENVMAPLUMINANCE = 0x00400000,
    PTADDRESSCAPS_INDEPENDENTUV = 0x00000010,
    PTEXTURECAPS_PROJECTED = 0x00000400
};

// Blend factors, comparison functions and stencil operations: the values both Direct3D versions share.
using NiD3DCommon::BLEND_ZERO;
using NiD3DCommon::BLEND_ONE;
using NiD3DCommon::BLEND_SRCCOLOR;
using NiD3DCommon::BLEND_INVSRCCOLOR;
using NiD3DCommon::BLEND_SRCALPHA;
using NiD3DCommon::BLEND_INVSRCALPHA;
using NiD3DCommon::BLEND_DESTALPHA;
using NiD3DCommon::BLEND_INVDESTALPHA;
using NiD3DCommon::BLEND_DESTCOLOR;
using NiD3DCommon::BLEND_INVDESTCOLOR;
using NiD3DCommon::BLEND_SRCALPHASAT;
using NiD3DCommon::CMP_NEVER;
using NiD3DCommon::CMP_LESS;
using NiD3DCommon::CMP_EQUAL;
using NiD3DCommon::CMP_LESSEQUAL;
using NiD3DCommon::CMP_GREATER;
using NiD3DCommon::CMP_NOTEQUAL;
using NiD3DCommon::CMP_GREATEREQUAL;
using NiD3DCommon::CMP_ALWAYS;
using NiD3DCommon::STENCILOP_KEEP;
using NiD3DCommon::STENCILOP_ZERO;
using NiD3DCommon::STENCILOP_REPLACE;
using NiD3DCommon::STENCILOP_INCRSAT;
using NiD3DCommon::STENCILOP_DECRSAT;
using NiD3DCommon::STENCILOP_INVERT;

// Surface and texture formats.
constexpr unsigned int FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, so 'D','X','T','1' gives 0x31545844, which
    // reads "DXT1" in little-endian memory. Going through unsigned char stops a negative char from
    // spreading its sign into the higher bytes, and widening before the shift keeps the shift by
    // 24 out of signed overflow.
    return static_cast<unsigned int>(static_cast<unsigned char>(a)) |
           static_cast<unsigned int>(static_cast<unsigned char>(b)) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(c)) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(d)) << 24;
}

enum : unsigned int
{
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_R3G3B2 = 27,
    FMT_A8 = 28,
    FMT_A8R3G3B2 = 29,
    FMT_X4R4G4B4 = 30,
    FMT_A8P8 = 40,
    FMT_P8 = 41,
    FMT_L8 = 50,
    FMT_A8L8 = 51,
    FMT_A4L4 = 52,
    FMT_V8U8 = 60,
    FMT_L6V5U5 = 61,
    FMT_X8L8V8U8 = 62,
    FMT_Q8W8V8U8 = 63,
    FMT_V16U16 = 64,
    FMT_W11V11U10 = 65,
    FMT_D16_LOCKABLE = 70,
    FMT_D32 = 71,
    FMT_D15S1 = 73,
    FMT_D24S8 = 75,
    FMT_D24X8 = 77,
    FMT_D24X4S4 = 79,
    FMT_D16 = 80,
    FMT_VERTEXDATA = 100,
    FMT_INDEX16 = 101,
    FMT_INDEX32 = 102,
    // These enumerators need constant values, which is why FourCC is constexpr. Four printable
    // characters give numbers far above the small ids, so the two kinds cannot collide.
    FMT_UYVY = FourCC('U', 'Y', 'V', 'Y'),
    FMT_YUY2 = FourCC('Y', 'U', 'Y', '2'),
    FMT_DXT1 = FourCC('D', 'X', 'T', '1'),
    FMT_DXT2 = FourCC('D', 'X', 'T', '2'),
    FMT_DXT3 = FourCC('D', 'X', 'T', '3'),
    FMT_DXT4 = FourCC('D', 'X', 'T', '4'),
    FMT_DXT5 = FourCC('D', 'X', 'T', '5')
};

// Device kinds, creation, presentation and resource words.
enum : unsigned int
{
    SDK_VERSION = 220,
    DEVTYPE_HAL = 1,
    DEVTYPE_REF = 2,
    DEVTYPE_SW = 3,
    CREATE_MULTITHREADED = 0x4,
    // A pure device needs hardware vertex processing and does not answer most state queries, so
    // the caller has to keep its own copy of the state it sets.
    CREATE_PUREDEVICE = 0x10,
    CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
    CREATE_MIXED_VERTEXPROCESSING = 0x80,
    ENUM_NO_WHQL_LEVEL = 0x2,
    MULTISAMPLE_NONE = 0,
    SWAPEFFECT_DISCARD = 1,
    SWAPEFFECT_FLIP = 2,
    SWAPEFFECT_COPY = 3,
    SWAPEFFECT_COPY_VSYNC = 4,
    PRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1,
    PRESENT_RATE_UNLIMITED = 0x7FFFFFFF,
    // Direct3D 8 accepts just this interval for a windowed device; the others are for full screen.
    PRESENT_INTERVAL_DEFAULT = 0,
    PRESENT_INTERVAL_ONE = 0x1,
    PRESENT_INTERVAL_TWO = 0x2,
    PRESENT_INTERVAL_THREE = 0x4,
    PRESENT_INTERVAL_FOUR = 0x8,
    PRESENT_INTERVAL_IMMEDIATE = 0x80000000,
    CLEAR_TARGET = 0x1,
    CLEAR_ZBUFFER = 0x2,
    CLEAR_STENCIL = 0x4,
    TS_VIEW = 2,
    TS_PROJECTION = 3,
    TS_WORLD = 256,
    USAGE_RENDERTARGET = 0x1,
    USAGE_DEPTHSTENCIL = 0x2,
    RTYPE_SURFACE = 1,
    RTYPE_TEXTURE = 3,
    RTYPE_CUBETEXTURE = 5,
    // Resources in the default pool must be released before the device is reset; managed ones are
    // restored by the runtime.
    POOL_DEFAULT = 0,
    POOL_MANAGED = 1,
    // Faces are numbered 0 to 5 without gaps, so a loop from the first up to CUBEMAP_FACE_COUNT
    // visits each one.
    CUBEMAP_FACE_POSITIVE_X = 0,
    CUBEMAP_FACE_NEGATIVE_Z = 5,
    CUBEMAP_FACE_COUNT = 6,
    LOCK_READONLY = 0x10,
    LIGHT_POINT = 1,
    LIGHT_SPOT = 2,
    LIGHT_DIRECTIONAL = 3
};

// Capability bits the renderer reads.
enum : unsigned int
{
    CAPS2_CANRENDERWINDOWED = 0x00080000,
    DEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000,
    PRASTERCAPS_FOGTABLE = 0x00000100,
    PRASTERCAPS_WBUFFER = 0x00040000,
    PRASTERCAPS_WFOG = 0x00100000,
    PTEXTURECAPS_SQUAREONLY = 0x00000020,
    PTEXTURECAPS_MIPCUBEMAP = 0x00010000
};

// Result codes.
typedef std::int32_t Result;
// The underlying type is unsigned because the failure codes have the top bit set and would not fit
// a signed 32-bit enumerator. Code() turns them into a Result.
enum : std::uint32_t
{
    E_FAIL_CODE = 0x80004005u,
    E_OUTOFMEMORY_CODE = 0x8007000Eu,
    E_INVALIDARG_CODE = 0x80070057u,
    // A lost device cannot be reset yet; ERR_DEVICENOTRESET is reported once it can be.
    ERR_DEVICELOST = 0x88760868u,
    ERR_DEVICENOTRESET = 0x88760869u,
    ERR_NOTAVAILABLE = 0x8876086Au,
    ERR_INVALIDCALL = 0x8876086Cu
};
inline bool Succeeded(Result hr)
{
    // Tests the sign, not equality with zero, because an HRESULT can carry a non-zero success such
    // as 1.
    return hr >= 0;
}
inline bool Failed(Result hr)
{
    return hr < 0;
}
inline Result Code(std::uint32_t uiCode)
{
    // Keeps the bits and changes the sign: 0x88760868 becomes -2005530520, which Failed() then
    // recognises.
    return static_cast<Result>(uiCode);
}

// The records of the calls, laid out word for word as Direct3D 8's.
using NiD3DCommon::ColorValue;
using NiD3DCommon::Light;
using NiD3DCommon::Material;
using NiD3DCommon::Vector;

struct Viewport
{
    unsigned int X, Y, Width, Height;
    float MinZ, MaxZ;
};

// LONG is 32 bits on Windows, whatever the build; `long` is not on the host.
struct Rect
{
    std::int32_t left, top, right, bottom;
};

struct Point
{
    std::int32_t x, y;
};

struct LockedRect
{
    // Bytes from one row to the next, which may exceed width times pixel size. Step rows by Pitch,
    // not by width; for DXT formats a row is a row of 4x4 blocks.
    int Pitch;
    void* pBits;
};

// The presentation parameters: 13 words in Direct3D's order.
struct PresentParameters
{
    unsigned int BackBufferWidth;
    unsigned int BackBufferHeight;
    unsigned int BackBufferFormat;
    unsigned int BackBufferCount;
    unsigned int MultiSampleType;
    unsigned int SwapEffect;
    // Pointer-sized, so this field is one word in a 32-bit build. In a 64-bit build it takes two,
    // and the fields after it move by four bytes.
    void* hDeviceWindow;
    // An int stands for the 4-byte Windows BOOL; a C++ bool here would shift the fields that
    // follow.
    int Windowed;
    int EnableAutoDepthStencil;
    unsigned int AutoDepthStencilFormat;
    unsigned int Flags;
    unsigned int FullScreen_RefreshRateInHz;
    unsigned int FullScreen_PresentationInterval;
};

struct DisplayMode
{
    unsigned int Width;
    unsigned int Height;
    unsigned int RefreshRate;
    unsigned int Format;
};

struct SurfaceDesc
{
    unsigned int Format;
    unsigned int Type;
    unsigned int Usage;
    unsigned int Pool;
    unsigned int Size;
    unsigned int MultiSampleType;
    unsigned int Width;
    unsigned int Height;
};

// What the renderer reads of the adapter identifier.
struct AdapterIdentifier
{
    char Driver[512];
    char Description[512];
};

// What the renderer reads of the device capabilities. A device type of 0 marks caps that
// could not be read.
struct Caps
{
    // Device kinds start at DEVTYPE_HAL = 1, which leaves 0 free as the unread mark.
    unsigned int DeviceType;
    unsigned int Caps2;
    unsigned int PresentationIntervals;
    unsigned int DevCaps;
    unsigned int RasterCaps;
    unsigned int TextureCaps;
    unsigned int TextureAddressCaps;
    unsigned int TextureOpCaps;
    unsigned int MaxTextureBlendStages;
    unsigned int MaxSimultaneousTextures;
    unsigned int MaxVertexBlendMatrices;
};
// Vertex and index buffers, vertex formats and drawing.
enum : unsigned int
{
    // The position kinds are values of one bit field, not separate flags. FVF_XYZB3 is 0x00A and
    // contains the 0x002 of FVF_XYZ, so compare the whole field instead of testing one bit.
    FVF_XYZ = 0x002,
    FVF_XYZRHW = 0x004,
    FVF_XYZB3 = 0x00A,
    FVF_NORMAL = 0x010,
    FVF_DIFFUSE = 0x040,
    FVF_TEX1 = 0x100,
    // The number of coordinate sets is stored from bit 8 up: one set is 1 << 8 = FVF_TEX1, two
    // sets are 2 << 8 = 0x200.
    FVF_TEXCOUNT_SHIFT = 8,
    USAGE_WRITEONLY = 0x8,
    USAGE_DYNAMIC = 0x200,
    RTYPE_VERTEXBUFFER = 6,
    RTYPE_INDEXBUFFER = 7,
    // This and LOCK_DISCARD are meant for buffers created with USAGE_DYNAMIC. No-overwrite
    // promises to leave data already used for drawing untouched; discard gives up the old
    // contents.
    LOCK_NOOVERWRITE = 0x1000,
    LOCK_DISCARD = 0x2000,
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6
};

// The world matrix of a vertex-blend bone (0 is the world matrix itself).
inline unsigned int WorldMatrix(unsigned int uiIndex)
{
    // Bone matrices follow the world matrix directly, so index 2 gives 258. The index is not
    // range-checked.
    return TS_WORLD + uiIndex;
}

struct VertexBufferDesc
{
    unsigned int Format;
    unsigned int Type;
    unsigned int Usage;
    unsigned int Pool;
    unsigned int Size;
    unsigned int FVF;
};

struct IndexBufferDesc
{
    unsigned int Format;
    unsigned int Type;
    unsigned int Usage;
    unsigned int Pool;
    // Size is in bytes, so the index count is Size / 2 for FMT_INDEX16 and Size / 4 for
    // FMT_INDEX32.
    unsigned int Size;
};
} // namespace NiD3D
