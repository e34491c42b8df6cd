/*
 * Adds a world direction to NiLight that is derived from the world rotation on each transform
 * update, so it is neither streamed nor compared here.
 */
#include "libs/engine/core/effects/NiDirectionalLight.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiDirectionalLight, NiLight);

NiDirectionalLight::NiDirectionalLight()
    : NiLight(DIR_LIGHT)
    , m_kWorldDir(1.0f, 0.0f, 0.0f)
{
}

NiObject* NiDirectionalLight::CreateObject()
{
    return new NiDirectionalLight;
}

NiObject* NiDirectionalLight::CopyForClone()
{
    NiDirectionalLight* pkCopy = new NiDirectionalLight;
    CopyMembers(pkCopy);
    pkCopy->m_kWorldDir = m_kWorldDir;
    return pkCopy;
}

void NiDirectionalLight::DescribeFields(NiTArray<char*>& kLines) const
{
    NiLight::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiDirectionalLight::UpdateWorldTransform()
{
    NiLight::UpdateWorldTransform();
    // Needs the base update first; an identity rotation gives (1, 0, 0), the same as the
    // constructor.
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
    IncRevisionID();
}
