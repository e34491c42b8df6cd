/*
 * Starts a ray query at the scene's root and owns the hit records handed out by AddResult until
 * ClearResults, also run by the destructor, deletes them.
 */
#include "libs/engine/core/scene/ScenePicker.h"

#include "libs/engine/core/scene/NiAVObject.h"

ScenePicker::ScenePicker()
    : m_kResults(4, 4)
{
}

ScenePicker::~ScenePicker()
{
    ClearResults();
}

bool ScenePicker::PickObjects(const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!m_spRoot)
        return false;
    // No records are cleared here first, so hits of an earlier pick stay in the list.
    return m_spRoot->FindRayIntersections(kOrigin, kDir, *this);
}

ScenePickResult* ScenePicker::AddResult(NiAVObject* pkObject)
{
    ScenePickResult* pkResult = new ScenePickResult;
    pkResult->m_spObject = pkObject;
    unsigned int uiSlot = 0;
    while (uiSlot < m_kResults.GetSize() && m_kResults.GetAt(uiSlot))
        ++uiSlot;
    m_kResults.StoreAtGrowing(uiSlot, pkResult);
    m_pkLastResult = pkResult;
    return pkResult;
}

void ScenePicker::ClearResults()
{
    for (unsigned int i = 0; i < m_kResults.GetSize(); ++i)
        delete m_kResults.GetAt(i);
    m_kResults.RemoveAll();
    m_pkLastResult = nullptr;
}
