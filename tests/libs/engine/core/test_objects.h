// Small engine classes for the tests: a named node that owns children and points (without a
// reference) at another object, a controller, and an unnamed leaf.
#pragma once

#include "libs/engine/core/object/NiExtraData.h"
#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/engine/core/object/NiTimeController.h"

#include <string>
#include <vector>

class TestNode : public NiObjectNET
{
    NiDeclareTypeRecord

        public : TestNode()
        : m_kChildren(2, 2)
        , m_pkBuddy(nullptr)
    {
    }

    // First half of cloning: copies the node and, through the children, the whole tree below it.
    // The buddy still points at the original; RelinkClone redirects it once all copies exist.
    NiObject* CopyForClone() override
    {
        TestNode* pkCopy = new TestNode;
        CopyMembers(pkCopy);
        pkCopy->m_pkBuddy = m_pkBuddy;
        for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
        {
            NiObject* pkChild = m_kChildren.GetAt(i);
            // Empty places are stored as well, so each child of the copy has the same index as its
            // original.
            pkCopy->m_kChildren.StoreAtGrowing(i, pkChild ? pkChild->CopyForClone() : nullptr);
        }
        return pkCopy;
    }

    void RelinkClone() override
    {
        // Runs on the original, not on the copy, and walks the original's children. If A has child
        // B and also B as buddy, the copy of A ends up pointing at the copy of B. A buddy without
        // a copy stays shared.
        NiObjectNET::RelinkClone();
        TestNode* pkCopy = static_cast<TestNode*>(FindClone(this));
        NiObject* pkBuddyCopy = FindClone(m_pkBuddy);
        if (pkCopy && pkBuddyCopy)
            pkCopy->m_pkBuddy = pkBuddyCopy;
        for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
            if (NiObject* pkChild = m_kChildren.GetAt(i))
                pkChild->RelinkClone();
    }

    // The array holds counted pointers, so a freshly created child can be handed over directly.
    void AddChild(NiObject* pkChild) { m_kChildren.Add(pkChild); }
    NiObject* GetChild(unsigned int i) const { return m_kChildren.GetAt(i); }
    unsigned int GetChildCount() const { return m_kChildren.GetSize(); }

    NiTArray<NiPointer<NiObject>> m_kChildren;
    NiObject* m_pkBuddy;
};

class TestController : public NiTimeController
{
    NiDeclareTypeRecord

        public : explicit TestController(int iTag = 0)
        : m_iTag(iTag)
    {
    }

    NiObject* CopyForClone() override
    {
        TestController* pkCopy = new TestController(m_iTag);
        CopyMembers(pkCopy);
        return pkCopy;
    }
    bool EqualTo(const NiObject* pkObject) const override
    {
        // The cast is reached only if the base class comparison succeeded, so the order of the two
        // matters.
        return NiTimeController::EqualTo(pkObject) &&
               static_cast<const TestController*>(pkObject)->m_iTag == m_iTag;
    }
    // Does nothing and accepts every target, so tests can attach the controller to any object.
    void AnimateTarget(float) override {}
    bool IsTargetTypeValid() const override { return true; }

    int m_iTag;
};

class TestLeaf : public NiObject
{
    NiDeclareTypeRecord
};

// The lines of a description as strings (the lines are freed).
inline std::vector<std::string> DescribeToStrings(const NiObject& kObject)
{
    NiTArray<char*> kLines(4, 4);
    kObject.DescribeFields(kLines);
    std::vector<std::string> kResult;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
        kResult.push_back(kLines.GetAt(i) ? kLines.GetAt(i) : "(none)");
    // Must follow the loop, which copies each line into a string first.
    NiFreeLines(kLines);
    return kResult;
}
