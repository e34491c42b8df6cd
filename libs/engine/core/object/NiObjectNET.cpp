/*
 * Manages an object's owned name and the two chains it heads, extra data and time controllers. The
 * object holds a reference on the first member of each chain and each member holds the next, so a
 * change must keep the detached part referenced until it is linked again. CopyMembers copies the
 * name and both chains, and the process-wide clone name mode decides what the copy is called.
 * Comparing and describing walk both chains in order.
 */
#include "libs/engine/core/object/NiObjectNET.h"

#include "libs/engine/core/object/NiExtraData.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>

NiImplementTypeRecord(NiObjectNET, NiObject);

namespace
{
int g_iCloneNameMode = 0;

char* CopyText(const char* pcText, const char* pcSuffix)
{
    size_t uiLength = strlen(pcText);
    size_t uiSuffix = pcSuffix ? strlen(pcSuffix) : 0;
    char* pcCopy = new char[uiLength + uiSuffix + 1];
    memcpy(pcCopy, pcText, uiLength);
    if (uiSuffix)
        memcpy(pcCopy + uiLength, pcSuffix, uiSuffix);
    pcCopy[uiLength + uiSuffix] = 0;
    return pcCopy;
}
// Two singly linked chains of the same length whose members are pairwise EqualTo in order.
template <class T>
bool ChainsEqual(const T* pkA, const T* pkB)
{
    for (; pkA && pkB; pkA = pkA->GetNext(), pkB = pkB->GetNext())
        if (!pkA->EqualTo(pkB))
            return false;
    return !pkA && !pkB;
}
} // namespace

int NiObjectNET::GetCloneNameMode()
{
    return g_iCloneNameMode;
}

void NiObjectNET::SetCloneNameMode(int iMode)
{
    g_iCloneNameMode = iMode;
}

NiObjectNET::NiObjectNET()
    : m_pName(nullptr)
{
}

NiObjectNET::~NiObjectNET()
{
    delete[] m_pName;
}

void NiObjectNET::SetName(const char* pcName)
{
    delete[] m_pName;
    m_pName = pcName ? CopyText(pcName, nullptr) : nullptr;
}

NiExtraData* NiObjectNET::GetExtraData() const
{
    return m_spExtraData;
}

void NiObjectNET::SetExtraData(NiExtraData* pkExtra)
{
    m_spExtraData = pkExtra;
}

NiTimeController* NiObjectNET::GetFirstController() const
{
    return m_spControllers;
}

void NiObjectNET::PushController(NiTimeController* pkController)
{
    if (!pkController)
        return;
    // Linking the old chain behind the new head first keeps it referenced when m_spControllers is
    // overwritten. The controller must not be in this chain already: pushing the head again would
    // make it its own next.
    pkController->SetNext(m_spControllers);
    m_spControllers = pkController;
}

void NiObjectNET::RemoveController(NiTimeController* pkController)
{
    if (!pkController || !m_spControllers)
        return;
    // Held here so that unlinking does not delete it before its next is cleared.
    NiPointer<NiTimeController> spKeep = pkController;
    if (m_spControllers == pkController)
    {
        m_spControllers = pkController->GetNext();
    }
    else
    {
        NiTimeController* pkPrev = m_spControllers;
        while (pkPrev->GetNext() && pkPrev->GetNext() != pkController)
            pkPrev = pkPrev->GetNext();
        if (!pkPrev->GetNext())
            return; // not in the chain
        pkPrev->SetNext(pkController->GetNext());
    }
    // Without this the removed controller would go on holding the rest of the chain.
    pkController->SetNext(nullptr);
}

NiObject* NiObjectNET::CopyForClone()
{
    return this;
}

void NiObjectNET::CopyMembers(NiObjectNET* pkCopy)
{
    // Must come before the controllers are copied: NiTimeController::CopyMembers looks this object
    // up in the clone map to find the new target.
    RememberClone(this, pkCopy);

    delete[] pkCopy->m_pName;
    pkCopy->m_pName = nullptr;
    if (m_pName)
    {
        // Mode 0 and any unlisted value leave the copy unnamed; mode 2 turns "Arm" into "Arm$". In
        // both cases a named source is not EqualTo its copy.
        if (g_iCloneNameMode == 1)
            pkCopy->m_pName = CopyText(m_pName, nullptr);
        else if (g_iCloneNameMode == 2)
            pkCopy->m_pName = CopyText(m_pName, "$");
    }

    // Each extra data's copy goes to the front of the copy's chain: the copy lists them in
    // reverse order.
    for (NiExtraData* pkExtra = m_spExtraData; pkExtra; pkExtra = pkExtra->GetNext())
    {
        // CopyForClone of an extra data also copies everything after it. SetNext below releases
        // that tail, and the later loop steps copy those members again and replace their entries
        // in the clone map. A chain a, b, c ends as c, b, a.
        NiExtraData* pkExtraCopy = static_cast<NiExtraData*>(pkExtra->CopyForClone());
        if (pkExtraCopy)
        {
            pkExtraCopy->SetNext(pkCopy->m_spExtraData);
            pkCopy->m_spExtraData = pkExtraCopy;
        }
    }

    pkCopy->m_spControllers =
        m_spControllers ? static_cast<NiTimeController*>(m_spControllers->CopyForClone()) : nullptr;
}

bool NiObjectNET::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiObjectNET* pkOther = NiDynamicCast<const NiObjectNET>(pkObject);
    if (!pkOther)
        return false;

    if ((m_pName == nullptr) != (pkOther->m_pName == nullptr))
        return false;
    if (m_pName && strcmp(m_pName, pkOther->m_pName) != 0)
        return false;

    // The chains are walked here because the EqualTo of NiStringExtraData and of NiTimeController
    // ignores the next link.
    return ChainsEqual<NiExtraData>(m_spExtraData, pkOther->m_spExtraData) &&
           ChainsEqual<NiTimeController>(m_spControllers, pkOther->m_spControllers);
}

void NiObjectNET::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeString("m_pName", m_pName));
    for (const NiExtraData* pkExtra = m_spExtraData; pkExtra; pkExtra = pkExtra->GetNext())
        pkExtra->DescribeFields(kLines);
    for (const NiTimeController* pkCtlr = m_spControllers; pkCtlr; pkCtlr = pkCtlr->GetNext())
        pkCtlr->DescribeFields(kLines);
}

void NiObjectNET::RelinkClone()
{
    NiObject::RelinkClone();
    if (m_spControllers)
        m_spControllers->RelinkClone();
}
