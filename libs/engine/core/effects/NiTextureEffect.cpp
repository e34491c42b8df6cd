/*
 * Describes how a texture is projected into the scene and derives the world space form of that
 * projection. Setters store model space settings and raise the revision; UpdateProjection combines
 * them with the world transform into a world matrix, translation and clipping plane, and
 * UpdateWorldTransform calls it after the base update. Loading takes two steps: ReadFromStream
 * reads the values and a texture link id, then ResolveLinks turns that link into the texture
 * pointer.
 */
#include "libs/engine/core/effects/NiTextureEffect.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiTextureEffect, NiDynamicEffect);

namespace
{
// Files below this version carry two further bytes at the end of the effect's data.
constexpr unsigned int kVersion41016 = NiStream::PackVersion("4.1.0.16");

// The name tables are indexed by the stored enum values, so their order must follow those values,
// and the counts passed in DescribeFields must follow the table sizes.
const char* const kModeNames[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
const char* const kFilterNames[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                    "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};
const char* const kClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const kCoordNames[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP",
                                   "DIFFUSE_CUBE_MAP"};
} // namespace

// By the tables above, filter 0 is FILTER_NEAREST and clamp 3 is WRAP_S_WRAP_T.
NiTextureEffect::NiTextureEffect()
    : NiDynamicEffect(TEXTURE_EFFECT)
    , m_kModelProjMat(kIdentityMatrix)
    , m_kWorldProjMat(kIdentityMatrix)
    , m_eFilter(0)
    , m_eClamp(3)
    , m_eTextureMode(PROJECTED_LIGHT)
    , m_eCoordMode(WORLD_PARALLEL)
    , m_bPlaneEnable(false)
    , m_sL(0)
    , m_sK(-75)
{
}

NiTextureEffect::~NiTextureEffect() = default;

NiObject* NiTextureEffect::CreateObject()
{
    return new NiTextureEffect;
}

// Changes the model space matrix only; the world matrix keeps its old value until UpdateProjection
// runs. The same holds for the translation, the coordinate mode and the model clipping plane.
void NiTextureEffect::SetModelProjectionMatrix(const NiMatrix3& kMatrix)
{
    m_kModelProjMat = kMatrix;
    IncRevisionID();
}

void NiTextureEffect::SetModelProjectionTranslation(const NiPoint3& kTranslation)
{
    m_kModelProjTrans = kTranslation;
    IncRevisionID();
}

void NiTextureEffect::SetEffectTexture(NiTexture* pkTexture)
{
    m_spTexture = pkTexture;
    IncRevisionID();
}

void NiTextureEffect::SetTextureFilter(int eFilter)
{
    m_eFilter = eFilter;
    IncRevisionID();
}

void NiTextureEffect::SetTextureClamp(int eClamp)
{
    m_eClamp = eClamp;
    IncRevisionID();
}

// NiDynamicEffectState picks its slot by this type, so change it only while the effect is not held
// in such a state.
void NiTextureEffect::SetTextureType(int eMode)
{
    m_eTextureMode = eMode;
    IncRevisionID();
}

void NiTextureEffect::SetTextureCoordGen(int eMode)
{
    m_eCoordMode = eMode;
    IncRevisionID();
}

void NiTextureEffect::SetClippingPlaneEnable(bool bEnable)
{
    m_bPlaneEnable = bEnable;
    IncRevisionID();
}

void NiTextureEffect::SetModelClippingPlane(const NiPlane& kPlane)
{
    m_kModelPlane = kPlane;
    IncRevisionID();
}

void NiTextureEffect::SetLK(short sL, short sK)
{
    m_sL = sL;
    m_sK = sK;
    IncRevisionID();
}

// Rebuilds the world values from m_kWorld and the model space settings. Outside sphere map mode
// the world scale must not be zero, because it is divided by.
void NiTextureEffect::UpdateProjection()
{
    const NiMatrix3& kR = m_kWorld.m_Rotate;
    const NiPoint3& kT = m_kWorld.m_Translate;
    const float fScale = m_kWorld.m_fScale;

    if (m_eCoordMode == SPHERE_MAP)
    {
        // Uses half of rotation column 2 and minus half of column 1, and ignores the model
        // projection and the scale. With the offset of 0.5, a dot product from -1 to 1 lands in 0
        // to 1: 0.5 * -1 + 0.5 = 0 and 0.5 * 1 + 0.5 = 1.
        m_kWorldProjMat = NiMatrix3(0.5f * kR.GetEntry(0, 2), 0.5f * kR.GetEntry(1, 2),
                                    0.5f * kR.GetEntry(2, 2), -0.5f * kR.GetEntry(0, 1),
                                    -0.5f * kR.GetEntry(1, 1), -0.5f * kR.GetEntry(2, 1), 0.0f, 0.0f, 0.0f);
        m_kWorldProjTrans = NiPoint3(0.5f, 0.5f, 0.0f);
    }
    else
    {
        // Undoes the world transform before projecting; the transpose stands in for the inverse,
        // which holds for a pure rotation. With identity matrices, no model translation, scale 2
        // and world translation (10, 0, 0), the matrix is 0.5 and the offset -5, so world x = 14
        // gives 7 - 5 = 2, the model x it came from.
        const NiMatrix3 kM = m_kModelProjMat * kR.Transpose() * (1.0f / fScale);
        m_kWorldProjMat = kM;
        m_kWorldProjTrans = m_kModelProjTrans - kM * kT;
    }

    const NiPoint3 kNormal = kR * m_kModelPlane.GetNormal();
    // The constant grows with the scale and shifts by the translation along the normal. For normal
    // (1, 0, 0), constant 3, no rotation, scale 2 and translation (10, 0, 0) it becomes 6 + 10 =
    // 16, where model x = 3 ends up.
    m_kWorldPlane = NiPlane(kNormal, m_kModelPlane.GetConstant() * fScale + kNormal.Dot(kT));
    IncRevisionID();
}

void NiTextureEffect::UpdateWorldTransform()
{
    NiDynamicEffect::UpdateWorldTransform();
    // Must follow the base call, since the projection is built from the world transform.
    UpdateProjection();
}

NiObject* NiTextureEffect::CopyForClone()
{
    NiTextureEffect* pkCopy = new NiTextureEffect;
    // The world projection matrix is not copied, so the clone has the constructor's identity until
    // its own UpdateProjection runs.
    CopyMembers(pkCopy);
    pkCopy->m_kModelProjMat = m_kModelProjMat;
    pkCopy->m_kModelProjTrans = m_kModelProjTrans;
    pkCopy->m_eFilter = m_eFilter;
    pkCopy->m_eClamp = m_eClamp;
    pkCopy->m_eTextureMode = m_eTextureMode;
    pkCopy->m_eCoordMode = m_eCoordMode;
    pkCopy->m_bPlaneEnable = m_bPlaneEnable;
    pkCopy->m_kModelPlane = m_kModelPlane;
    pkCopy->m_kWorldPlane = m_kWorldPlane;
    pkCopy->m_sL = m_sL;
    pkCopy->m_sK = m_sK;
    // The clone refers to the same texture; the texture itself is not cloned.
    pkCopy->m_spTexture = m_spTexture;
    return pkCopy;
}

bool NiTextureEffect::ReadFromStream(NiStream& kStream)
{
    if (!NiDynamicEffect::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    m_kModelProjMat.ReadFromStream(kStream);
    m_kModelProjTrans.ReadFromStream(kStream);
    kIn.ReadInt32(m_eFilter);
    kIn.ReadInt32(m_eClamp);
    kIn.ReadInt32(m_eTextureMode);
    kIn.ReadInt32(m_eCoordMode);
    // Only notes the link at its place in the data; ResolveLinks fetches the object later.
    kStream.ReadLinkId();
    unsigned char ucPlane = 0;
    kIn.ReadUInt8(ucPlane);
    m_bPlaneEnable = ucPlane != 0;
    NiPoint3 kNormal;
    float fConstant = 0.0f;
    kNormal.ReadFromStream(kStream);
    kIn.ReadFloat(fConstant);
    m_kModelPlane = NiPlane(kNormal, fConstant);
    kIn.ReadInt16(m_sL);
    kIn.ReadInt16(m_sK);
    // WriteToStream does not write these two bytes, but in older files they must be passed over or
    // the next read would start too early.
    if (kStream.GetFileVersion() < kVersion41016)
        kIn.Skip(2);
    return !kIn.Failed();
}

void NiTextureEffect::ResolveLinks(NiStream& kStream)
{
    NiDynamicEffect::ResolveLinks(kStream);
    // Linked objects are handed out in sequence, so the base must take its links first, in the
    // order they were read.
    m_spTexture = static_cast<NiTexture*>(kStream.GetNextLinkedObject(&NiTexture::ms_kTypeRecord));
}

bool NiTextureEffect::RegisterForSave(NiStream& kStream)
{
    if (!NiDynamicEffect::RegisterForSave(kStream))
        return false;
    // The texture is optional, and its own registration result does not affect the answer.
    if (m_spTexture)
        m_spTexture->RegisterForSave(kStream);
    return true;
}

void NiTextureEffect::WriteToStream(NiStream& kStream)
{
    NiDynamicEffect::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    m_kModelProjMat.WriteToStream(kStream);
    m_kModelProjTrans.WriteToStream(kStream);
    kOut.WriteInt32(m_eFilter);
    kOut.WriteInt32(m_eClamp);
    kOut.WriteInt32(m_eTextureMode);
    kOut.WriteInt32(m_eCoordMode);
    kStream.WriteLinkId(m_spTexture);
    kOut.WriteUInt8(m_bPlaneEnable ? 1 : 0);
    m_kModelPlane.GetNormal().WriteToStream(kStream);
    kOut.WriteFloat(m_kModelPlane.GetConstant());
    // The cast keeps the 16 bits: -75 is written as 65461 and ReadInt16 gives -75 back.
    kOut.WriteUInt16(static_cast<unsigned short>(m_sL));
    kOut.WriteUInt16(static_cast<unsigned short>(m_sK));
}

bool NiTextureEffect::EqualTo(const NiObject* pkObject) const
{
    if (!NiDynamicEffect::EqualTo(pkObject))
        return false;
    const NiTextureEffect* pkOther = static_cast<const NiTextureEffect*>(pkObject);
    // Leaves out the texture and the derived world values, so effects that differ only in their
    // texture compare equal.
    return m_kModelProjMat == pkOther->m_kModelProjMat && m_kModelProjTrans == pkOther->m_kModelProjTrans &&
           m_eFilter == pkOther->m_eFilter && m_eClamp == pkOther->m_eClamp &&
           m_eTextureMode == pkOther->m_eTextureMode && m_eCoordMode == pkOther->m_eCoordMode &&
           m_bPlaneEnable == pkOther->m_bPlaneEnable && m_kModelPlane == pkOther->m_kModelPlane &&
           m_sL == pkOther->m_sL && m_sK == pkOther->m_sK;
}

void NiTextureEffect::DescribeFields(NiTArray<char*>& kLines) const
{
    NiDynamicEffect::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeMatrix3("m_kModelProjMat", m_kModelProjMat));
    kLines.Add(DescribePoint3("m_kModelProjTrans", m_kModelProjTrans));
    kLines.Add(DescribeEnum("m_eTextureMode", m_eTextureMode, kModeNames, 4));
    kLines.Add(DescribeEnum("m_eFilter", m_eFilter, kFilterNames, 6));
    kLines.Add(DescribeEnum("m_eClamp", m_eClamp, kClampNames, 4));
    kLines.Add(DescribeEnum("m_eCoordMode", m_eCoordMode, kCoordNames, 5));
    kLines.Add(DescribeUnsigned("m_bPlaneEnable", m_bPlaneEnable ? 1u : 0u));
    // The plane text is a separate allocation used only to format the next line, so it is freed
    // here, while the lines added to kLines are left to the caller.
    char* pcPlane = DescribePlane(m_kModelPlane);
    kLines.Add(DescribeLine("%s = %s", "m_kModelPlane", pcPlane));
    delete[] pcPlane;
    kLines.Add(DescribeShort("m_sL", m_sL));
    kLines.Add(DescribeShort("m_sK", m_sK));
}
