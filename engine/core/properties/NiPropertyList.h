// NiPropertyList: the properties attached to a scene object, newest first. The first node is
// held inside the list; further nodes are allocated.
#pragma once

#include "engine/core/properties/NiProperty.h"

class NiPropertyList
{
public:
    struct Node
    {
        NiPointer<NiProperty> m_spProperty;
        Node* m_pkNext = nullptr;
    };

    NiPropertyList() = default;
    ~NiPropertyList() { RemoveAll(); }

    NiPropertyList(const NiPropertyList&) = delete;
    NiPropertyList& operator=(const NiPropertyList&) = delete;

    bool IsEmpty() const { return !m_kHead.m_spProperty; }
    // The first node, or none when the list is empty.
    const Node* GetHead() const { return IsEmpty() ? nullptr : &m_kHead; }
    unsigned int GetCount() const;

    void AddHead(NiProperty* pkProperty);
    void AddTail(NiProperty* pkProperty);
    // Removes the node of the property; false when it is not listed.
    bool Remove(NiProperty* pkProperty);
    void RemoveAll();

private:
    Node m_kHead;
};
