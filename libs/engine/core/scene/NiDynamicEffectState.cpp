/*
 * Gathers dynamic effects into one state: lights go into a linked list, texture effects through
 * their own add and remove. Insert and Erase keep a list in rising effect index with no index
 * twice, and comparing walks two lists in step, relying on that order. One shared state is also
 * held for the program.
 */
#include "libs/engine/core/scene/NiDynamicEffectState.h"

#include "libs/engine/core/scene/NiDynamicEffect.h"

NiDynamicEffectState::~NiDynamicEffectState()
{
    Free(m_pkLights);
    Free(m_pkProjLights);
    Free(m_pkProjShadows);
}

void NiDynamicEffectState::Insert(ListNode*& pkList, NiDynamicEffect* pkEffect)
{
    const unsigned int uiIndex = pkEffect->GetIndex();
    // ppkAt addresses the link to change, not a node, so the head needs no special case. With
    // indices 2, 5 and 9, inserting 7 stops at the link to 9 and lands before it; inserting 5
    // changes nothing.
    ListNode** ppkAt = &pkList;
    while (*ppkAt && (*ppkAt)->m_pkEffect->GetIndex() < uiIndex)
        ppkAt = &(*ppkAt)->m_pkNext;
    if (*ppkAt && (*ppkAt)->m_pkEffect->GetIndex() == uiIndex)
        return;
    ListNode* pkNode = new ListNode;
    pkNode->m_pkEffect = pkEffect;
    pkNode->m_pkNext = *ppkAt;
    *ppkAt = pkNode;
}

void NiDynamicEffectState::Erase(ListNode*& pkList, NiDynamicEffect* pkEffect)
{
    const unsigned int uiIndex = pkEffect->GetIndex();
    ListNode** ppkAt = &pkList;
    while (*ppkAt && (*ppkAt)->m_pkEffect->GetIndex() < uiIndex)
        ppkAt = &(*ppkAt)->m_pkNext;
    // The walk may stop at a larger index or at the end; the effect is then not listed and nothing
    // is removed.
    if (*ppkAt && (*ppkAt)->m_pkEffect->GetIndex() == uiIndex)
    {
        ListNode* pkNode = *ppkAt;
        *ppkAt = pkNode->m_pkNext;
        delete pkNode;
    }
}

void NiDynamicEffectState::Free(ListNode*& pkList)
{
    while (pkList)
    {
        ListNode* pkNext = pkList->m_pkNext;
        delete pkList;
        pkList = pkNext;
    }
}

NiDynamicEffectState::ListNode* NiDynamicEffectState::CopyList(const ListNode* pkList)
{
    ListNode* pkHead = nullptr;
    // Appending at the tail carries the order over without a search; an empty list gives null.
    ListNode** ppkTail = &pkHead;
    for (; pkList; pkList = pkList->m_pkNext)
    {
        *ppkTail = new ListNode;
        (*ppkTail)->m_pkEffect = pkList->m_pkEffect;
        ppkTail = &(*ppkTail)->m_pkNext;
    }
    return pkHead;
}

bool NiDynamicEffectState::EqualLists(const ListNode* pkA, const ListNode* pkB)
{
    for (; pkA && pkB; pkA = pkA->m_pkNext, pkB = pkB->m_pkNext)
    {
        if (pkA->m_pkEffect != pkB->m_pkEffect)
            return false;
    }
    // Both must have run out: 2, 5 against 2, 5, 9 is unequal.
    return !pkA && !pkB;
}

void NiDynamicEffectState::Add(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    const int iType = pkEffect->GetEffectType();
    // A range test, so the four light types must stay consecutive; a type that fits neither test
    // is ignored.
    if (iType >= NiDynamicEffect::AMBIENT_LIGHT && iType <= NiDynamicEffect::SPOT_LIGHT)
    {
        Insert(m_pkLights, pkEffect);
        return;
    }
    if (iType == NiDynamicEffect::TEXTURE_EFFECT)
        AddTextureEffect(pkEffect);
}

void NiDynamicEffectState::Remove(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    const int iType = pkEffect->GetEffectType();
    if (iType >= NiDynamicEffect::AMBIENT_LIGHT && iType <= NiDynamicEffect::SPOT_LIGHT)
    {
        Erase(m_pkLights, pkEffect);
        return;
    }
    if (iType == NiDynamicEffect::TEXTURE_EFFECT)
        RemoveTextureEffect(pkEffect);
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const
{
    NiDynamicEffectState* pkCopy = new NiDynamicEffectState;
    pkCopy->m_bHasTextureEffects = m_bHasTextureEffects;
    // List nodes are duplicated, so adding a light to the copy leaves this state's list alone; the
    // two map pointers below are copied as they stand.
    pkCopy->m_pkLights = CopyList(m_pkLights);
    pkCopy->m_pkProjLights = CopyList(m_pkProjLights);
    pkCopy->m_pkProjShadows = CopyList(m_pkProjShadows);
    pkCopy->m_pkEnvMap = m_pkEnvMap;
    pkCopy->m_pkFogMap = m_pkFogMap;
    return pkCopy;
}

bool NiDynamicEffectState::Equal(const NiDynamicEffectState* pkOther) const
{
    return pkOther && m_pkEnvMap == pkOther->m_pkEnvMap && m_pkFogMap == pkOther->m_pkFogMap &&
           EqualLists(m_pkLights, pkOther->m_pkLights) &&
           EqualLists(m_pkProjLights, pkOther->m_pkProjLights) &&
           EqualLists(m_pkProjShadows, pkOther->m_pkProjShadows);
}

namespace
{

// Released when the program exits.
NiPointer<NiDynamicEffectState>& SharedState()
{
    // Built on the first call, so static initialisers elsewhere can use it in whatever order they
    // run.
    static NiPointer<NiDynamicEffectState> s_spShared;
    return s_spShared;
}

} // namespace

NiDynamicEffectState* NiDynamicEffectState::GetShared()
{
    return SharedState();
}

void NiDynamicEffectState::SetShared(NiDynamicEffectState* pkState)
{
    SharedState() = pkState;
}
