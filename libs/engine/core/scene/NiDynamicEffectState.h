// NiDynamicEffectState: the effects that reach an object: lights, projected lights and
// projected shadows (each list sorted by effect index, each effect at most once), and at most
// one environment map and one fog map. Effects are listed without references.
#pragma once

#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/object/NiPointer.h"

class NiDynamicEffect;

class NiDynamicEffectState : public NiRefObject
{
public:
    struct ListNode
    {
        NiDynamicEffect* m_pkEffect = nullptr;
        ListNode* m_pkNext = nullptr;
    };

    NiDynamicEffectState() = default;
    ~NiDynamicEffectState() override;

    NiDynamicEffectState(const NiDynamicEffectState&) = delete;
    NiDynamicEffectState& operator=(const NiDynamicEffectState&) = delete;

    void Add(NiDynamicEffect* pkEffect);
    void Remove(NiDynamicEffect* pkEffect);
    NiDynamicEffectState* Copy() const;
    // Same maps and the same effects in the same order (the flag is not compared).
    bool Equal(const NiDynamicEffectState* pkOther) const;

    // The process-wide shared state: consecutive geometries with equal effect states hold
    // this one object, so renderers can compare states by identity. None at start.
    static NiDynamicEffectState* GetShared();
    static void SetShared(NiDynamicEffectState* pkState);

    bool HasTextureEffects() const { return m_bHasTextureEffects; }
    const ListNode* GetLightList() const { return m_pkLights; }
    const ListNode* GetProjectedLightList() const { return m_pkProjLights; }
    const ListNode* GetProjectedShadowList() const { return m_pkProjShadows; }
    NiDynamicEffect* GetEnvironmentMap() const { return m_pkEnvMap; }
    NiDynamicEffect* GetFogMap() const { return m_pkFogMap; }

private:
    // The slots of a texture effect (defined with the texture effect).
    void AddTextureEffect(NiDynamicEffect* pkEffect);
    void RemoveTextureEffect(NiDynamicEffect* pkEffect);

    static void Insert(ListNode*& pkList, NiDynamicEffect* pkEffect);
    static void Erase(ListNode*& pkList, NiDynamicEffect* pkEffect);
    static void Free(ListNode*& pkList);
    static ListNode* CopyList(const ListNode* pkList);
    static bool EqualLists(const ListNode* pkA, const ListNode* pkB);

    bool m_bHasTextureEffects = false;
    ListNode* m_pkLights = nullptr;
    ListNode* m_pkProjLights = nullptr;
    ListNode* m_pkProjShadows = nullptr;
    NiDynamicEffect* m_pkEnvMap = nullptr;
    NiDynamicEffect* m_pkFogMap = nullptr;
};

typedef NiPointer<NiDynamicEffectState> NiDynamicEffectStatePtr;
