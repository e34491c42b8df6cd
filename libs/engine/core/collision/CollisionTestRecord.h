// The pair walk of a collision query between two scene subtrees: one side record per object
// visited, and the pair record that decides, by the two objects' collision modes and their
// bounding test, whether to run an object's own test, report a contact from the bounds, or
// descend into either object's children.
#pragma once

class NiAVObject;

struct CollisionQuerySide
{
    enum
    {
        RESULT_NO = 0,
        RESULT_YES = 1,
        RESULT_UNDECIDED = 2
    };

    // A side for a child: root and tree parameters copied from the parent side.
    static CollisionQuerySide ForChild(const CollisionQuerySide& kParent, NiAVObject* pkChild)
    {
        CollisionQuerySide kSide = kParent;
        kSide.m_ucInside = 0;
        kSide.m_iCachedResult = RESULT_UNDECIDED;
        kSide.m_pkObject = pkChild;
        return kSide;
    }

    unsigned char m_ucInside = 0;           // 1 while the object's own test runs for a pair
    int m_iCachedResult = RESULT_UNDECIDED; // bounding test against the other side, if known
    NiAVObject* m_pkRoot = nullptr;         // receives the contacts
    NiAVObject* m_pkObject = nullptr;       // the object tested now
    int m_iTreeTestParameter = 0;           // handed to the box-tree test
    int m_iTreeBuildParameter = 0;          // handed to the box-tree build
};

class CollisionTestRecord
{
public:
    // Mode of an object without a model volume in box-tree mode: its children are used.
    enum
    {
        MODE_USE_CHILDREN = 5
    };

    CollisionTestRecord(CollisionQuerySide& kSideA, CollisionQuerySide& kSideB, float fTime);

    // True as soon as some pair of objects of the two subtrees touches.
    bool TestOverlap();
    // 1 when a collide callback (or a nested query) asked to stop, else 0.
    int FindContacts();

private:
    void DecideActions();
    int Run(bool bFind);
    int Descend(bool bFind);
    static int Visit(bool bFind, float fTime, NiAVObject* pkObject, CollisionQuerySide& kThis,
                     CollisionQuerySide& kOther);

    int m_iModeA = 0;
    int m_iModeB = 0;
    CollisionQuerySide* m_pkSideA;
    CollisionQuerySide* m_pkSideB;
    bool m_bHit = false;
    bool m_bTestOwnA = false;
    bool m_bReport = false;
    bool m_bDescendA = false;
    bool m_bDescendB = false;
    float m_fTime;
};
