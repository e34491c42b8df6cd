/*
 * Owns one optional data object supplied by a renderer, deleting it with the property and
 * duplicating it for clones.
 */
#include "libs/engine/core/properties/NiRendererSpecificProperty.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiRendererSpecificProperty, NiProperty);

NiRendererSpecificProperty::NiRendererSpecificProperty()
    : m_pkData(nullptr)
{
}

NiRendererSpecificProperty::~NiRendererSpecificProperty()
{
    delete m_pkData;
}

NiObject* NiRendererSpecificProperty::CreateObject()
{
    return new NiRendererSpecificProperty;
}

NiObject* NiRendererSpecificProperty::CopyForClone()
{
    NiRendererSpecificProperty* pkCopy = new NiRendererSpecificProperty;
    CopyMembers(pkCopy);
    // Each property deletes its own data, so the clone needs a separate duplicate; sharing the
    // pointer would delete it twice.
    pkCopy->m_pkData = m_pkData ? m_pkData->Duplicate() : nullptr;
    return pkCopy;
}

void NiRendererSpecificProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
}

void NiRendererSpecificProperty::SetData(NiRendererSpecificData* pkData)
{
    // Setting the pointer already held must not delete it.
    if (pkData != m_pkData)
        delete m_pkData;
    m_pkData = pkData;
}
