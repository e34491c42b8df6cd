/*
 * Colors each particle from a key track by how much of its life has passed, so key times are
 * fractions of the life span and not seconds. The first and last key times are cached when the
 * color data is set, and ModifyParticle clamps to them before evaluating. Loading takes two
 * passes: ReadFromStream takes in only the link id, and ResolveLinks later fetches the object and
 * sets it through SetColorData, which fills the cache.
 */
#include "libs/engine/anim/particles/NiParticleColorModifier.h"

#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleColorModifier, NiParticleModifier);

namespace
{
// Interpolation along curved keys can overshoot the key values, so each channel is brought back
// into 0 to 1.
float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}
} // namespace

NiParticleColorModifier::NiParticleColorModifier()
    : m_fFirstKeyTime(0.0f)
    , m_fLastKeyTime(0.0f)
{
}

NiParticleColorModifier::NiParticleColorModifier(NiColorData* pkData)
    : NiParticleColorModifier()
{
    SetColorData(pkData);
}

NiParticleColorModifier::~NiParticleColorModifier() = default;

NiObject* NiParticleColorModifier::CreateObject()
{
    return new NiParticleColorModifier;
}

void NiParticleColorModifier::SetColorData(NiColorData* pkData)
{
    m_spColorData = pkData;
    // The cache must follow the data. Keys edited later in the same data object are not noticed
    // until the times are refreshed again.
    RefreshKeyTimes();
}

void NiParticleColorModifier::RefreshKeyTimes()
{
    // Without data or keys both times stay 0, and every age is then clamped to 0.
    m_fFirstKeyTime = m_fLastKeyTime = 0.0f;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType;
    NiAnimationKey* pkKeys = m_spColorData ? m_spColorData->GetKeys(uiCount, eType) : nullptr;
    if (!pkKeys || uiCount == 0)
        return;
    // Elements are reached through GetKeyAt because derived keys are larger than NiAnimationKey,
    // so plain indexing on this pointer would land in the wrong place. The first and last keys
    // give the range only if the keys are sorted by time.
    m_fFirstKeyTime = pkKeys->GetKeyAt(0)->m_fTime;
    m_fLastKeyTime = pkKeys->GetKeyAt(uiCount - 1)->m_fTime;
}

NiObject* NiParticleColorModifier::CopyForClone()
{
    NiParticleColorModifier* pkCopy = new NiParticleColorModifier;
    CopyMembers(pkCopy);
    // The clone shares the color data instead of copying the keys. Going through the setter also
    // fills the clone's cached times.
    pkCopy->SetColorData(m_spColorData);
    return pkCopy;
}

bool NiParticleColorModifier::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    NiParticlesData* pkData = GetDataFor(kRecord);
    // The color array is optional in the particle data; without it there is nowhere to write and
    // the step is skipped.
    if (pkData && pkData->GetColors() && m_spColorData)
    {
        unsigned int uiCount = 0;
        NiAnimationKey::KeyType eType;
        NiAnimationKey* pkKeys = m_spColorData->GetKeys(uiCount, eType);
        // An age of 1 in a life span of 10 gives 0.1; with keys from 0.2 to 0.8 it is raised to
        // 0.2, so the first key's color holds until then.
        float s = kRecord.m_fAge / kRecord.m_fLifeSpan;
        if (s < m_fFirstKeyTime)
            s = m_fFirstKeyTime;
        if (s > m_fLastKeyTime)
            s = m_fLastKeyTime;
        NiColorA kColor;
        // The search index starts afresh on each call, since successive particles can be at quite
        // different ages.
        unsigned int uiCursor = 0;
        NiColorKey::Evaluate(kColor, s, pkKeys, eType, uiCount, uiCursor);
        pkData->GetColors()[kRecord.m_usVertexIndex] =
            NiColorA(Clamp01(kColor.r), Clamp01(kColor.g), Clamp01(kColor.b), Clamp01(kColor.a));
    }
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiParticleColorModifier::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiParticleColorModifier::ResolveLinks(NiStream& kStream)
{
    // The base goes first, as in ReadFromStream, so that linked objects are taken in the order
    // their ids were read.
    NiParticleModifier::ResolveLinks(kStream);
    SetColorData(static_cast<NiColorData*>(kStream.GetNextLinkedObject(&NiColorData::ms_kTypeRecord)));
}

bool NiParticleColorModifier::RegisterForSave(NiStream& kStream)
{
    if (!NiParticleModifier::RegisterForSave(kStream))
        return false;
    // Registers the data along with its user, so that the link written by WriteToStream has an
    // object to refer to. The data's own result is ignored.
    if (m_spColorData)
        m_spColorData->RegisterForSave(kStream);
    return true;
}

void NiParticleColorModifier::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_spColorData);
}

bool NiParticleColorModifier::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    const NiParticleColorModifier* pkOther = static_cast<const NiParticleColorModifier*>(pkObject);
    // Compares the contents of the data, so modifiers with separate but equal data objects match.
    return m_spColorData && pkOther->m_spColorData && m_spColorData->EqualTo(pkOther->m_spColorData);
}

void NiParticleColorModifier::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
