// NiObject: the base of every engine class. It adds to the reference count a type record, an
// entry in the global list of live engine objects, graph cloning, and the twelve virtual
// operations through which scene files read, link, register, write, compare and describe
// objects. Every engine class has these twelve first, in this order.
#pragma once

#include "libs/foundation/system/NiIntrusiveList.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/object/NiTypeRecord.h"

#include <vector>

class NiObject;
class NiStream;

// The node of an object in the live-object list, with the way back to its object.
struct NiLiveObjectLink : NiIntrusiveNode
{
    NiObject* m_pkObject = nullptr;
};

// Every engine object alive, newest first.
extern NiIntrusiveList LiveObjectList;

class NiObject : public NiRefObject
{
public:
    static const NiTypeRecord ms_kTypeRecord;

    NiObject();
    ~NiObject() override; // 1

    virtual const NiTypeRecord* GetTypeRecord() const { return &ms_kTypeRecord; } // 2
    // Makes the copy of this object during Clone; the abstract bases answer the object itself.
    virtual NiObject* CopyForClone(); // 3
    // Reads the class's record; answers false when the input ran out or was malformed.
    virtual bool ReadFromStream(NiStream& kStream); // 4
    virtual void ResolveLinks(NiStream& kStream);   // 5
    // Enters the object in the save map; true when it was not registered yet.
    virtual bool RegisterForSave(NiStream& kStream);      // 6
    virtual void WriteToStream(NiStream& kStream);        // 7
    virtual bool EqualTo(const NiObject* pkObject) const; // 8
    // Appends one allocated text line per field (freed by whoever discards the lines).
    virtual void DescribeFields(NiTArray<char*>& kLines) const; // 9
    // Points the copies' references at copies through the clone map.
    virtual void RelinkClone();                        // 10
    virtual void AfterLoad();                          // 11
    virtual const NiObject* GetSaveSubstitute() const; // 12
    // Appends the objects this one points at without holding them: a loaded scene must hold
    // each (see NiStream), or they would die with the stream and be used afterwards.
    virtual void GetUnheldLinks(std::vector<const NiObject*>& kLinks) const; // 13

    const char* GetClassName() const { return GetTypeRecord()->GetName(); }

    // Copies this object and everything it owns; references to objects outside the copied
    // graph keep pointing at those objects. The copy has count 0.
    NiObject* Clone();
    // Enters (source, copy) in the clone map of the running Clone, replacing an earlier copy.
    static void RememberClone(const NiObject* pkSource, NiObject* pkCopy);
    // The copy made of pkSource by the running Clone; none when it has none.
    static NiObject* FindClone(const NiObject* pkSource);

    static NiObject* FromLiveLink(NiIntrusiveNode* pkNode)
    {
        return static_cast<NiLiveObjectLink*>(pkNode)->m_pkObject;
    }
    NiIntrusiveNode* GetLiveLink() { return &m_kLiveLink; }

private:
    NiLiveObjectLink m_kLiveLink;
};

typedef NiPointer<NiObject> NiObjectPtr;

// True when the object's type record, or one of its bases, is pkRecord (none answers false);
// the kind test of the program's logging and helper code.
bool xni_is_kind_of(const NiObject* pkObject, const NiTypeRecord* pkRecord);

// Frees every line of a description and empties the array.
void NiFreeLines(NiTArray<char*>& kLines);

// Whether a chain of objects linked by GetNext, starting at pkNext, comes back to pkSelf. A file
// whose chain links back to itself is damaged: walking it never ends and it keeps itself alive.
// The chain behind pkNext must itself be free of cycles (links resolved one at a time).
template <class T>
bool NiChainReaches(const T* pkNext, const T* pkSelf)
{
    for (const T* p = pkNext; p; p = p->GetNext())
        if (p == pkSelf)
            return true;
    return false;
}
