#include <doctest/doctest.h>

#include "libs/engine/core/containers/NiTHeadList.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"

#include <string>
#include <vector>

namespace
{
// Items are letters; the list holds pointers into this text.
const char kLetters[] = "abcdef";
char* Item(char cLetter)
{
    return const_cast<char*>(&kLetters[cLetter - 'a']);
}

std::string Listed(const NiTHeadList<char*>& kList)
{
    std::string kText;
    for (const NiTHeadList<char*>::Node* pkNode = kList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        kText += *pkNode->m_kItem;
    return kText;
}
}

TEST_CASE("head list: adding and removing at the head, the middle and the tail")
{
    // Each step: 'h' adds at the head, 't' at the tail, 'r' removes (answer in the last column).
    struct Step
    {
        char cOp;
        char cLetter;
        const char* pcAfter;
        bool bRemoved;
    };
    const Step
        aSteps[] =
            {
                {'r', 'a', "", false},   // removing from an empty list
                {'h', 'a', "a", false},  // the first item lands in the held head
                {'h', 'b', "ba", false}, // the former head moves into an allocated node
                {'t', 'c', "bac", false},
                {'t', 'd', "bacd", false},
                {'r', 'c', "bad", true}, // from the middle
                {'r', 'd', "ba", true},  // from the tail
                {'r', 'e', "ba", false}, // not listed
                {'r', 'b', "a", true},   // the head: the second item moves up
                {'r', 'a', "", true},    // the last one: the list is empty again
                {'t', 'e', "e", false},  // the tail of an empty list is its head
                {'h', 'f', "fe", false},
                {'h', 'f', "ffe", false}, // the list does not refuse doubles; its owners check first
                {'r', 'f', "fe", true},   // one node per removal, the first found
            };
    NiTHeadList<char*> kList;
    for (const Step& kStep : aSteps)
    {
        CAPTURE(kStep.cOp);
        CAPTURE(kStep.cLetter);
        bool bRemoved = false;
        if (kStep.cOp == 'h')
            kList.AddHead(Item(kStep.cLetter));
        else if (kStep.cOp == 't')
            kList.AddTail(Item(kStep.cLetter));
        else
            bRemoved = kList.Remove(Item(kStep.cLetter));
        CHECK(bRemoved == kStep.bRemoved);
        CHECK(Listed(kList) == kStep.pcAfter);
        CHECK(kList.GetCount() == std::string(kStep.pcAfter).size());
        CHECK(kList.IsEmpty() == (kStep.pcAfter[0] == 0));
        CHECK(kList.Contains(Item('f')) == (std::string(kStep.pcAfter).find('f') != std::string::npos));
    }
    kList.AddHead(nullptr); // an empty item would mark the list empty: refused
    kList.AddTail(nullptr);
    CHECK(Listed(kList) == "fe");
    CHECK_FALSE(kList.Remove(nullptr));
    kList.RemoveAll();
    CHECK(kList.GetHead() == nullptr);
}

TEST_CASE("head list of smart pointers: references held while listed, none taken by a look-up")
{
    struct Counted : NiRefObject
    {
    };
    typedef NiTHeadList<NiPointer<Counted>, Counted*> List;
    NiPointer<Counted> spA = new Counted;
    NiPointer<Counted> spB = new Counted;
    {
        List kList;
        kList.AddHead(spA);
        kList.AddTail(spB);
        CHECK(spA->GetRefCount() == 2);
        CHECK(spB->GetRefCount() == 2);

        // An object nobody holds is compared, not referenced: it survives the look-up.
        Counted* pkLoose = new Counted;
        CHECK_FALSE(kList.Contains(pkLoose));
        CHECK_FALSE(kList.Remove(pkLoose));
        CHECK(pkLoose->GetRefCount() == 0);
        delete pkLoose;

        CHECK(kList.Remove(spA));
        CHECK(spA->GetRefCount() == 1);
        kList.AddHead(spA);
    }
    // The list's end releases what it held.
    CHECK(spA->GetRefCount() == 1);
    CHECK(spB->GetRefCount() == 1);
}
