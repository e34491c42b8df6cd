/*
 * Builds, clones and describes a light that passes AMBIENT_LIGHT to NiLight and has no state of
 * its own, so NiLight's CopyMembers alone fills a clone.
 */
#include "libs/engine/core/effects/NiAmbientLight.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiAmbientLight, NiLight);

NiAmbientLight::NiAmbientLight()
    : NiLight(AMBIENT_LIGHT)
{
}

NiObject* NiAmbientLight::CreateObject()
{
    return new NiAmbientLight;
}

NiObject* NiAmbientLight::CopyForClone()
{
    NiAmbientLight* pkCopy = new NiAmbientLight;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiAmbientLight::DescribeFields(NiTArray<char*>& kLines) const
{
    NiLight::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
