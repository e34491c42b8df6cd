// The stream's checks of a loaded scene, and the update flags older files lack: they walk the
// scene's nodes, so they live with the scene.
#include "libs/engine/core/stream/NiStream.h"

#include "libs/engine/core/scene/NiNode.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

std::unordered_set<const NiObject*> NiStream::HeldByScene() const
{
    // What the top objects hold through the scene's child lists.
    std::unordered_set<const NiObject*> kHeld;
    // An explicit stack takes the place of recursion, so a deep scene does not use up the call
    // stack.
    std::vector<const NiObject*> kPending;
    for (unsigned int i = 0; i < m_kTopObjects.GetSize(); ++i)
        if (m_kTopObjects.GetAt(i))
            kPending.push_back(m_kTopObjects.GetAt(i));
    while (!kPending.empty())
    {
        const NiObject* pkObject = kPending.back();
        kPending.pop_back();
        // An object already in the set is not expanded again, so shared children cost one visit
        // and a ring cannot loop forever.
        if (!kHeld.insert(pkObject).second)
            continue;
        const NiNode* pkNode = NiDynamicCast<const NiNode>(pkObject);
        // Other objects count as held but have no child list to follow.
        if (!pkNode)
            continue;
        for (unsigned int c = 0; c < pkNode->GetArrayCount(); ++c)
            if (pkNode->GetAt(c))
                kPending.push_back(pkNode->GetAt(c));
    }
    return kHeld;
}

const NiObject* NiStream::FindUnheldLink(const std::unordered_set<const NiObject*>& kHeld) const
{
    std::vector<const NiObject*> kLinks;
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i)
    {
        const NiObject* pkObject = m_kObjects.GetAt(i).Get();
        kLinks.clear();
        pkObject->GetUnheldLinks(kLinks);
        // Returns the object that has the link, not the link's target; null means that every link
        // given is held.
        for (const NiObject* pkLink : kLinks)
            if (pkLink && !kHeld.count(pkLink))
                return pkObject;
    }
    return nullptr;
}

bool NiStream::CheckNoChildRings() const
{
    // Depth-first walk from every loaded node; a child met while still on the path closes a ring.
    enum Mark
    {
        ON_PATH = 1,
        DONE = 2
    };
    // A node without an entry has not been met yet.
    std::unordered_map<const NiNode*, int> kMarks;
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i)
    {
        const NiNode* pkStart = NiDynamicCast<const NiNode>(m_kObjects.GetAt(i).Get());
        if (!pkStart || kMarks.count(pkStart))
            continue;
        // Each entry pairs a node with the index of its next child to look at.
        std::vector<std::pair<const NiNode*, unsigned int>> kPath;
        kPath.emplace_back(pkStart, 0u);
        kMarks[pkStart] = ON_PATH;
        while (!kPath.empty())
        {
            const NiNode* pkNode = kPath.back().first;
            unsigned int& uiNext = kPath.back().second;
            if (uiNext >= pkNode->GetArrayCount())
            {
                kMarks[pkNode] = DONE;
                kPath.pop_back();
                continue;
            }
            // The index moves on before the push below, which may reallocate the path and leave
            // uiNext dangling.
            const NiNode* pkChild = NiDynamicCast<const NiNode>(pkNode->GetAt(uiNext++));
            if (!pkChild)
                continue;
            const auto kFound = kMarks.find(pkChild);
            if (kFound != kMarks.end())
            {
                // For A with child B and B with child A, both are ON_PATH when A turns up again,
                // so the check fails. A DONE node is merely shared and closes no ring.
                if (kFound->second == ON_PATH)
                    return false;
                continue;
            }
            kMarks[pkChild] = ON_PATH;
            kPath.emplace_back(pkChild, 0u);
        }
    }
    return true;
}

void NiStream::ComputeRootUpdateFlags()
{
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i)
    {
        NiAVObject* pkAVObject = NiDynamicCast<NiAVObject>(m_kObjects.GetAt(i).Get());
        // Only roots are started, since the call reaches their descendants itself.
        if (pkAVObject && !pkAVObject->GetParent())
        {
            bool bSelective = false;
            bool bRigid = true;
            // Passes false because no ancestor can move a root. The flags are stored in the
            // objects, so both results are dropped.
            pkAVObject->ComputeSelectiveUpdateFlags(bSelective, false, bRigid);
        }
    }
}
