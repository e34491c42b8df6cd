/*
 * Keeps each object in the live list from construction to destruction and runs the graph copy.
 * Clone installs a map from source to copy, CopyForClone overrides fill it through RememberClone,
 * and the relink pass can then look copies up with FindClone. Outside a running Clone the map
 * pointer is null, so RememberClone does nothing and FindClone answers null.
 */
#include "libs/engine/core/object/NiObject.h"

#include "libs/engine/core/containers/NiTMap.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>

NiIntrusiveList LiveObjectList;

const NiTypeRecord NiObject::ms_kTypeRecord("NiObject", nullptr);

namespace
{
// Source object to copy; it exists only while Clone runs.
NiTMap<const NiObject*, NiObject*>* g_pkCloneMap = nullptr;
}

NiObject::NiObject()
{
    m_kLiveLink.m_pkObject = this;
    LiveObjectList.PushFront(&m_kLiveLink);
}

NiObject::~NiObject()
{
    LiveObjectList.Unlink(&m_kLiveLink);
}

NiObject* NiObject::CopyForClone()
{
    return this;
}

bool NiObject::EqualTo(const NiObject* pkObject) const
{
    // The class names must match exactly, so an object of a derived class does not equal one of
    // its base.
    return pkObject && strcmp(GetClassName(), pkObject->GetClassName()) == 0;
}

void NiObject::DescribeFields(NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribePointer("this", this));
    kLines.Add(DescribeUnsigned("m_uiRefCount", m_uiRefCount));
}

void NiObject::RelinkClone()
{
}

void NiObject::AfterLoad()
{
}

void NiObject::GetUnheldLinks(std::vector<const NiObject*>&) const
{
}

NiObject* NiObject::Clone()
{
    NiTMap<const NiObject*, NiObject*> kMap(37);
    // Saving the outer map lets a Clone started inside another one finish without losing the outer
    // entries.
    NiTMap<const NiObject*, NiObject*>* pkOuter = g_pkCloneMap;
    g_pkCloneMap = &kMap;
    NiObject* pkCopy = CopyForClone();
    // Runs on the source after all copying, because a reference can be redirected only once its
    // target's copy is in the map.
    RelinkClone();
    g_pkCloneMap = pkOuter;
    return pkCopy;
}

void NiObject::RememberClone(const NiObject* pkSource, NiObject* pkCopy)
{
    if (g_pkCloneMap)
        g_pkCloneMap->SetAt(pkSource, pkCopy);
}

NiObject* NiObject::FindClone(const NiObject* pkSource)
{
    NiObject* pkCopy = nullptr;
    if (g_pkCloneMap && pkSource)
        g_pkCloneMap->GetAt(pkSource, pkCopy);
    return pkCopy;
}

void NiFreeLines(NiTArray<char*>& kLines)
{
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
        delete[] kLines.GetAt(i);
    kLines.RemoveAll();
}

bool xni_is_kind_of(const NiObject* pkObject, const NiTypeRecord* pkRecord)
{
    return pkObject && pkRecord && pkObject->GetTypeRecord()->IsKindOf(pkRecord);
}
