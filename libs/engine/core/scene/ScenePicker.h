// ScenePicker: a ray query through a scene. The scene objects read its settings, append one
// result record per hit to its result list and point the last result at the newest record.
#pragma once

#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiPoint2.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiObject.h"

class NiAVObject;

// One hit. Values not asked for keep their defaults; a bounds-only record holds only the object
// and a colour of (0, 0, 0, 0).
struct ScenePickResult
{
    NiPointer<NiAVObject> m_spObject;
    NiPointer<NiObject> m_spSecond;
    NiPoint3 m_kIntersection = NiPoint3(0.0f, 0.0f, 0.0f);
    float m_fDistance = 0.0f;
    unsigned short m_usTriangle = 0;
    unsigned short m_ausVertex[3] = {0, 0, 0};
    NiPoint2 m_kTexture = NiPoint2(0.0f, 0.0f);
    NiPoint3 m_kNormal = NiPoint3(0.0f, 0.0f, 0.0f);
    NiColorA m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
};

class ScenePicker
{
public:
    ScenePicker();
    ~ScenePicker();
    ScenePicker(const ScenePicker&) = delete;
    ScenePicker& operator=(const ScenePicker&) = delete;

    // Asks the root; false without one.
    bool PickObjects(const NiPoint3& kOrigin, const NiPoint3& kDir);
    // A new record for the object in the first empty slot of the result list (else appended);
    // it becomes the last result.
    ScenePickResult* AddResult(NiAVObject* pkObject);
    // Empties the list, dropping every record.
    void ClearResults();
    unsigned int GetResultCount() const { return m_kResults.GetEffectiveSize(); }
    // Slot i of the list; empty slots answer none.
    ScenePickResult* GetResultAt(unsigned int uiIndex) const { return m_kResults.GetAt(uiIndex); }
    unsigned int GetResultSlots() const { return m_kResults.GetSize(); }
    ScenePickResult* GetLastResult() const { return m_pkLastResult; }
    bool StopAtFirstHit() const { return m_iFirstSetting == 1 && m_iSecondSetting == 1; }

    // 1 = nodes answer with themselves in bounds-only picks.
    int m_iFirstSetting = 0;
    // With the first setting 1: stop at the first hit.
    int m_iSecondSetting = 0;
    // 0 = bounding spheres only, otherwise triangles.
    int m_iIntersectionKind = 0;
    // 1 = results in world coordinates.
    int m_iCoordinateKind = 1;
    bool m_bFrontOnly = false;
    bool m_bObserveAppCulled = true;
    bool m_bAllowBoxTrees = false;
    NiPointer<NiAVObject> m_spRoot;
    bool m_bReturnTexture = false;
    bool m_bReturnNormal = false;
    bool m_bSmoothNormal = false;
    bool m_bReturnColor = false;

private:
    NiTArray<ScenePickResult*> m_kResults;
    ScenePickResult* m_pkLastResult = nullptr;
};
