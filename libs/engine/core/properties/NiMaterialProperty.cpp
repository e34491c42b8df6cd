/*
 * Implements a material as plain colours and floats with a change counter beside them. Each value
 * setter stores and then raises the counter, while cloning and loading write the members directly
 * and leave it alone. Streaming uses one fixed order for reading and writing: base data, four
 * colours, shine, alpha. The destructor tells the renderer, which may hold data for the material.
 */
#include "libs/engine/core/properties/NiMaterialProperty.h"

#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiMaterialProperty, NiProperty);

namespace
{
// The next index to hand out, shared by all materials. Each construction takes one, including
// those made by CreateObject and CopyForClone, and destruction gives none back.
unsigned int g_uiNextMaterialIndex = 1;
}

NiMaterialProperty::NiMaterialProperty()
    : m_uiIndex(g_uiNextMaterialIndex++)
    , m_amb(0.5f, 0.5f, 0.5f)
    , m_diff(0.5f, 0.5f, 0.5f)
    , m_spec(0.0f, 0.0f, 0.0f)
    , m_emit(0.0f, 0.0f, 0.0f)
    , m_fShine(4.0f)
    , m_fAlpha(1.0f)
    , m_uiRevID(1)
    , m_pvRendererData(nullptr)
{
}

NiMaterialProperty::~NiMaterialProperty()
{
    // Called from the destructor body, while the members, including the renderer data pointer, can
    // still be read.
    NiRenderer::NotifyMaterialDestroyed(this);
}

NiObject* NiMaterialProperty::CreateObject()
{
    return new NiMaterialProperty;
}

void NiMaterialProperty::SetAmbientColor(const NiColor& kColor)
{
    m_amb = kColor;
    // Raised even if the new colour equals the old one, so a new revision means that a setter ran,
    // not that the value differs.
    ++m_uiRevID;
}

void NiMaterialProperty::SetDiffuseColor(const NiColor& kColor)
{
    m_diff = kColor;
    ++m_uiRevID;
}

void NiMaterialProperty::SetSpecularColor(const NiColor& kColor)
{
    m_spec = kColor;
    ++m_uiRevID;
}

void NiMaterialProperty::SetEmittance(const NiColor& kColor)
{
    m_emit = kColor;
    ++m_uiRevID;
}

void NiMaterialProperty::SetShineness(float fShine)
{
    m_fShine = fShine;
    ++m_uiRevID;
}

void NiMaterialProperty::SetAlpha(float fAlpha)
{
    m_fAlpha = fAlpha;
    ++m_uiRevID;
}

NiObject* NiMaterialProperty::CopyForClone()
{
    // The copy keeps its own index and revision 1.
    NiMaterialProperty* pkCopy = new NiMaterialProperty;
    // Brings over the base data and flags. The renderer data pointer is not copied: the clone
    // keeps null, so two materials never share one cache entry through cloning.
    CopyMembers(pkCopy);
    pkCopy->m_amb = m_amb;
    pkCopy->m_diff = m_diff;
    pkCopy->m_spec = m_spec;
    pkCopy->m_emit = m_emit;
    pkCopy->m_fShine = m_fShine;
    pkCopy->m_fAlpha = m_fAlpha;
    return pkCopy;
}

bool NiMaterialProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    // This order must match WriteToStream, as the values carry no names here; swapping two colours
    // would load them into the wrong members without an error.
    m_amb.ReadFromStream(kStream);
    m_diff.ReadFromStream(kStream);
    m_spec.ReadFromStream(kStream);
    m_emit.ReadFromStream(kStream);
    kStream.GetInput().ReadFloat(m_fShine);
    kStream.GetInput().ReadFloat(m_fAlpha);
    // Checked once for all the reads above, whose own results are not used.
    return !kStream.GetInput().Failed();
}

void NiMaterialProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    m_amb.WriteToStream(kStream);
    m_diff.WriteToStream(kStream);
    m_spec.WriteToStream(kStream);
    m_emit.WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fShine);
    kStream.GetOutput().WriteFloat(m_fAlpha);
}

bool NiMaterialProperty::EqualTo(const NiObject* pkObject) const
{
    // Calls NiObjectNET directly instead of EqualWithFlags, so the flag word plays no part. The
    // index, revision and renderer data are left out too, which lets a clone compare equal to its
    // source. The base test must come first, as the cast below needs a material.
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    const NiMaterialProperty* pkOther = static_cast<const NiMaterialProperty*>(pkObject);
    return m_amb == pkOther->m_amb && m_diff == pkOther->m_diff && m_spec == pkOther->m_spec &&
           m_emit == pkOther->m_emit && m_fShine == pkOther->m_fShine && m_fAlpha == pkOther->m_fAlpha;
}

void NiMaterialProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeColor("m_amb", m_amb.r, m_amb.g, m_amb.b));
    kLines.Add(DescribeColor("m_diff", m_diff.r, m_diff.g, m_diff.b));
    kLines.Add(DescribeColor("m_spec", m_spec.r, m_spec.g, m_spec.b));
    kLines.Add(DescribeColor("m_emit", m_emit.r, m_emit.g, m_emit.b));
    kLines.Add(DescribeFloat("m_fShine", m_fShine));
    kLines.Add(DescribeFloat("m_fAlpha", m_fAlpha));
}
