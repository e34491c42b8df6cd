// Loading and writing scene files: round trips through loose files and the scrambled pack,
// the header and version rules, the error codes and texts, and hand-made older versions.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <direct.h>

namespace
{

// What is left of a load once its stream is gone. spFirst holds a reference, so the first
// top-level object and all it refers to outlive the stream; uiCount counts top-level entries, not
// records.
struct LoadResult
{
    bool bOk;
    int iCode;
    std::string kText;
    NiPointer<NiObject> spFirst;
    unsigned int uiCount;
};

// The error code and text belong to the class and not to one stream, so they are copied here
// before another load can change them.
LoadResult LoadBytes(const std::vector<unsigned char>& kBytes)
{
    NiStream kStream;
    MemoryBinaryStream kIn(kBytes);
    LoadResult kResult;
    kResult.bOk = kStream.Load(&kIn);
    kResult.iCode = NiStream::GetErrorCode();
    kResult.kText = NiStream::GetErrorText();
    kResult.uiCount = kStream.GetObjectCount();
    kResult.spFirst = kStream.GetObjectAt(0);
    return kResult;
}

// A file of one empty node at the given version.
std::vector<unsigned char> OneNodeFile(unsigned int uiVersion)
{
    RecordBytes k;
    // After the base part come two link lists, the children first, both empty. The closing 1 and 0
    // say that there is one top-level entry and that it is object 0.
    k.Header(uiVersion, 1).Str("NiNode").AVObject(uiVersion, 0).Links({}).Links({}).U32(1).I32(0);
    return k.m_kBytes;
}

// Loose files are found under the resource base folder: make it the work folder. Opening a
// pack that is not there still sets it.
void UseWorkFolderForResources(const char* pcPack = "no_such.pack")
{
    char acFolder[260];
    REQUIRE(_getcwd(acFolder, sizeof(acFolder)) != nullptr);
    // Closes a pack that an earlier test may have left open before the new base folder is set.
    NiFile::ClosePack();
    NiFile::OpenPack(pcPack, acFolder, nullptr);
}

// Loose data files are stored scrambled, as the game reads them.
bool WriteFile(const char* pcName, std::vector<unsigned char> kBytes)
{
    // Scrambles in place, but on the by-value copy, so the caller's bytes stay plain and can be
    // used again, as the pack test does.
    QNVXORFileStream::Scramble(kBytes.data(), static_cast<int>(kBytes.size()), 0);
    FILE* pkFile = fopen(pcName, "wb");
    if (!pkFile)
        return false;
    const size_t uiWritten = fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
    fclose(pkFile);
    return uiWritten == kBytes.size();
}

} // namespace

TEST_SUITE("scene files")
{
    TEST_CASE(
        "a scene written by our writer loads from a loose file and from the pack and equals the original")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        // The block below owns the scene, the streams and the loaded objects. All of them are
        // released at its end, so the count must be back here when the test finishes.
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        {
            NiNodePtr spScene = BuildTestScene();
            const std::vector<unsigned char> kBytes = SaveToBytes(spScene);
            REQUIRE(WriteFile("scene_roundtrip.nif", kBytes));

            UseWorkFolderForResources();
            NiStream kLoose;
            REQUIRE(kLoose.LoadFile("scene_roundtrip.nif"));
            REQUIRE(kLoose.GetObjectCount() == 1);
            // Compared in both directions, so a comparison that overlooks something present on one
            // side only would still be caught.
            CHECK(spScene->EqualTo(kLoose.GetObjectAt(0)));
            CHECK(kLoose.GetObjectAt(0)->EqualTo(spScene));

            // The same bytes as an entry of a scrambled pack.
            QNVPackWriter kPack;
            // These are the plain bytes, since WriteFile scrambled its own copy. The entry is
            // stored with a backslash and asked for below with a slash, so the lookup has to treat
            // both as the same name.
            REQUIRE(kPack.AddData("scenes\\stadium.nif", kBytes.data(), static_cast<int>(kBytes.size())));
            REQUIRE(kPack.Write("scene_test.pack", true));
            NiFile::ClosePack();
            REQUIRE(NiFile::OpenPack("scene_test.pack", "", nullptr));
            NiStream kPacked;
            // The result is kept and tested after ClosePack, because a failing REQUIRE leaves the
            // test at once and the pack would stay open for the tests that follow.
            const bool bPacked = kPacked.LoadFile("scenes/stadium.nif");
            NiFile::ClosePack();
            REQUIRE(bPacked);
            CHECK(spScene->EqualTo(kPacked.GetObjectAt(0)));

            // A changed field is seen.
            NiNode* pkLoaded = NiDynamicCast<NiNode>(kPacked.GetObjectAt(0));
            REQUIRE(pkLoaded);
            NiFogProperty* pkFog = static_cast<NiFogProperty*>(pkLoaded->FindPropertyByType(NiProperty::FOG));
            REQUIRE(pkFog);
            // The fog property hangs on the node, so this also shows that EqualTo goes into the
            // property list and does not stop at the node's own fields. The value must differ from
            // the one BuildTestScene sets.
            pkFog->SetDepth(0.5f);
            CHECK_FALSE(spScene->EqualTo(pkLoaded));
        }
        remove("scene_roundtrip.nif");
        remove("scene_test.pack");
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }

    TEST_CASE("the header line may end in CR LF and the version must lie between 3.3.0.11 and 4.2.2.0")
    {
        StartEngine();
        RecordBytes kCr;
        // The version stands twice, as text in the line and as a packed word after it. The two
        // zeros are the object count and the top-level count: a file without objects is valid.
        kCr.Text("Nimbus File Format, Version 4.2.2.0\r\n").U32(0x04020200).U32(0).U32(0);
        CHECK(LoadBytes(kCr.m_kBytes).bOk);

        struct Case
        {
            const char* pcVersion;
            bool bOk;
            int iCode;
            const char* pcText;
        };
        // Each limit is paired with its nearest refused neighbour: 0x0303000B loads and 0x0303000A
        // is too old, 0x04020200 loads and 0x04020201 is unknown.
        const Case akCases[] = {
            {"3.3.0.11", true, 0, ""},
            {"4.2.2.0", true, 0, ""},
            {"3.3.0.10", false, 3, "NIF version is too old"},
            {"4.2.2.1", false, 4, "unknown NIF version"},
        };
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.pcVersion);
            NiStream kClear; // clears the error state
            const LoadResult kResult = LoadBytes(OneNodeFile(NiStream::PackVersion(kCase.pcVersion)));
            CHECK(kResult.bOk == kCase.bOk);
            CHECK(kResult.iCode == kCase.iCode);
            CHECK(kResult.kText == kCase.pcText);
            CHECK(kResult.uiCount == (kCase.bOk ? 1u : 0u));
        }
    }

    TEST_CASE("versions pack their four numbers into one word")
    {
        CHECK(NiStream::PackVersion("4.2.2.0") == 0x04020200u);
        // Each number fills one byte, the first one highest: 3, 3, 0, 11 become 03 03 00 0B. Plain
        // integer comparison therefore puts versions in order, which the version checks rely on.
        CHECK(NiStream::PackVersion("3.3.0.11") == 0x0303000Bu);
        // Numbers left out count as 0, so "4.1" equals 4.1.0.0.
        CHECK(NiStream::PackVersion("4.1") == 0x04010000u);
        // A part that is not a number counts as 0 but keeps its place, so the 2 still lands in the
        // third byte.
        CHECK(NiStream::PackVersion("4.x.2") == 0x04000200u);
        CHECK(NiStream::PackVersion("") == 0u);
        // Records compare with versions packed while compiling.
        static_assert(NiStream::PackVersion("4.1.0.12") == 0x0401000Cu, "packed at compile time");
        // These fail the build and not the test run. PackVersion has to stay usable in constant
        // expressions, or this file no longer compiles.
        static_assert(NiStream::OLDEST_VERSION == 0x0303000Bu && NiStream::NEWEST_VERSION == 0x04020200u,
                      "readable versions");
    }

    TEST_CASE("failed loads report their code and text and keep nothing")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();

        // doctest runs the test body afresh for each subcase, so the start-up calls, the baseline
        // and the final count check apply to each of them separately.
        SUBCASE("a missing file")
        {
            NiStream kStream;
            CHECK_FALSE(kStream.LoadFile("a.nif"));
            CHECK(NiStream::GetErrorCode() == 1);
            // The file name is put in front of the message, unlike the texts of loads from memory,
            // which have no name to show.
            CHECK(std::string(NiStream::GetErrorText()) == "a.nif cannot load file");
        }
        SUBCASE("another kind of file")
        {
            RecordBytes k;
            // The bytes after the first line would make a valid empty file, so the line alone
            // causes the refusal.
            k.Text("Scene text format 1\n").U32(0x04020200).U32(0).U32(0);
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            CHECK(kResult.iCode == 2);
            CHECK(kResult.kText == "is not a NIF file");
        }
        SUBCASE("a class without loader, after a record that was read")
        {
            RecordBytes k;
            // The first record is complete and gets read, so there is already a node to free when
            // the second one fails.
            k.Header(0x04020200, 2).Str("NiNode").AVObject(0x04020200, 0).Links({}).Links({});
            k.Str("NiFoo").U32(0).U32(1).I32(0);
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            CHECK_FALSE(kResult.bOk);
            CHECK(kResult.iCode == 5);
            // Code 5 is shared with damaged data; the text and the last class name are what tell a
            // missing loader apart.
            CHECK(kResult.kText == "cannot find create function NiFoo");
            CHECK(std::string(NiStream::GetLastClassName()) == "NiFoo");
            CHECK(kResult.uiCount == 0);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }

    TEST_CASE("objects nobody references die at the end of a load; a top-level id of -1 is an empty entry")
    {
        StartEngine();
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        const unsigned int uiV = 0x04020200;
        RecordBytes k;
        k.Header(uiV, 2);
        k.Str("NiNode").AVObject(uiV, 0).Links({}).Links({});
        k.Str("NiNode").AVObject(uiV, 0).Links({}).Links({});
        // Two top-level entries: an empty one and object 1. Nothing refers to object 0, though its
        // record was read.
        k.U32(2).I32(-1).I32(1);
        {
            NiStream kStream;
            MemoryBinaryStream kIn(k.m_kBytes);
            REQUIRE(kStream.Load(&kIn));
            // The empty entry counts, so code that walks the objects has to expect null from
            // GetObjectAt.
            REQUIRE(kStream.GetObjectCount() == 2);
            CHECK(kStream.GetObjectAt(0) == nullptr);
            CHECK(NiIsKindOf<NiNode>(kStream.GetObjectAt(1)));
            // Two nodes were read but one is alive: object 0 lost its last reference when the load
            // ended.
            CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore + 1);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }

    TEST_CASE("older flag words convert as they are read, before any fix-up")
    {
        StartEngine();
        struct Case
        {
            unsigned int uiVersion;
            unsigned int uiStored;
            unsigned int uiRead;
        };
        const Case akCases[] = {
            {0x0303000B, 0x000B, 0x0173},                                        // both conversions
            {0x0401000A, 0x000B, 0x0173}, {0x0401000A, 0x0010, 0x0070 | 0x0200}, // old bit 4 -> 5 -> 9
            {0x0401000B, 0x0001, 0x0071},                                        // the second conversion only
            {0x0401000B, 0x0013, 0x0173}, {0x0401000C, 0x0084, 0x0084},          // as stored
        };
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.uiVersion);
            CAPTURE(kCase.uiStored);
            RecordBytes k;
            // Just the record's body, without header or class name, because the node reads it
            // directly and no linking or fix-up runs afterwards.
            k.AVObject(kCase.uiVersion, kCase.uiStored).Links({}).Links({});
            QNVMemoryStream kBytes;
            REQUIRE(kBytes.Write(k.m_kBytes.data(), static_cast<int>(k.m_kBytes.size())));
            // Writing leaves the position at the end, so it has to go back to the start before the
            // node can read.
            REQUIRE(kBytes.Seek(0));
            NiStream kStream;
            kStream.SetInput(&kBytes);
            // There is no header to take the version from, and the flag conversion depends on it.
            kStream.SetFileVersion(kCase.uiVersion);
            NiNodePtr spNode = new NiNode;
            CHECK(spNode->ReadFromStream(kStream));
            CHECK(spNode->GetFlags() == kCase.uiRead);
            // Takes the local input away from the stream before both go out of scope.
            kStream.SetInput(nullptr);
        }
    }

    TEST_CASE("hand-made older files: flag conversion, list order and the scene fix-up")
    {
        StartEngine();
        struct Case
        {
            unsigned int uiVersion;
            unsigned int uiChildFlags;
            unsigned int uiExpected;
        };
        // A root with one child; only the unparented root gets the fix-up.
        const Case akCases[] = {
            // Read as 0x0173 (bit 3 moved up, bits 4-6 set, old bit 4 to bit 8); the fix-up then
            // recomputes bits 4-7 of the whole tree: nothing animates, so only bit 7 stays.
            {0x0303000B, 0x000B, 0x0183}, // 3.3.0.11: both conversions
            {0x0401000A, 0x000B, 0x0183}, // 4.1.0.10
            {0x0401000B, 0x0001, 0x0081}, // 4.1.0.11: the second conversion only (0x0071)
            {0x0401000C, 0x0084, 0x0084}, // 4.1.0.12: as stored, no fix-up
        };
        // The fix-up traced: 0x0173 without bits 4 to 7 is 0x0103, and bit 7 makes it 0x0183. In
        // the same way 0x0071 becomes 0x0001 and then 0x0081.
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.uiVersion);
            RecordBytes k;
            k.Header(kCase.uiVersion, 2);
            k.Str("NiNode").AVObject(kCase.uiVersion, 0x0010).Links({1}).Links({});
            k.Str("NiNode").AVObject(kCase.uiVersion, kCase.uiChildFlags).Links({}).Links({});
            k.U32(1).I32(0);
            // A whole load, unlike the direct read in the test before, so the flags seen here have
            // passed both the conversion and the fix-up.
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            REQUIRE(kResult.bOk);
            NiNode* pkRoot = NiDynamicCast<NiNode>(kResult.spFirst.Get());
            REQUIRE(pkRoot);
            REQUIRE(pkRoot->GetAt(0));
            CHECK(pkRoot->GetAt(0)->GetFlags() == kCase.uiExpected);
            // Selective-update bits of an old root are computed: nothing animates here.
            if (kCase.uiVersion < 0x0401000C)
                CHECK((pkRoot->GetFlags() & 0x00F0) == NiAVObject::SELECTIVE_RIGID);
            else
                CHECK((pkRoot->GetFlags() & 0x00F0) == 0x0010);
        }
    }

    TEST_CASE("properties and effects written in reverse list order come back in list order")
    {
        StartEngine();
        for (unsigned int uiVersion : {0x04010008u, 0x04010007u})
        {
            CAPTURE(uiVersion);
            // Links stored B (2), A (1): newer files rebuild A, B; older ones append B, A.
            RecordBytes k;
            k.Header(uiVersion, 3);
            // Object 1 is the wireframe property and object 2 the shade property, so the stored
            // order is shade, then wireframe.
            k.Str("NiNode").AVObject(uiVersion, 0, {2, 1}).Links({}).Links({});
            k.Str("NiWireframeProperty").PlainNET().U16(1);
            k.Str("NiShadeProperty").PlainNET().U16(0);
            k.U32(1).I32(0);
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            REQUIRE(kResult.bOk);
            const NiAVObject* pkNode = static_cast<const NiAVObject*>(kResult.spFirst.Get());
            // Walks the list nodes themselves, since a search by type would find both properties
            // whatever their order.
            const NiPropertyList::Node* pkFirst = pkNode->GetPropertyList().GetHead();
            REQUIRE(pkFirst);
            REQUIRE(pkFirst->m_pkNext);
            const bool bNew = uiVersion >= 0x04010008u;
            CHECK(pkFirst->m_kItem->GetPropertyType() == (bNew ? NiProperty::WIREFRAME : NiProperty::SHADE));
            CHECK(pkFirst->m_pkNext->m_kItem->GetPropertyType() ==
                  (bNew ? NiProperty::SHADE : NiProperty::WIREFRAME));
        }
    }

    TEST_CASE("older property layouts: depth function from 4.1.0.5, texturing without a bump slot")
    {
        StartEngine();
        for (unsigned int uiVersion : {0x04010004u, 0x04010005u})
        {
            RecordBytes k;
            k.Header(uiVersion, 1).Str("NiZBufferProperty").PlainNET().U16(3);
            if (uiVersion >= 0x04010005u)
                k.I32(NiZBufferProperty::TEST_GREATER);
            k.U32(1).I32(0);
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            REQUIRE(kResult.bOk);
            const int iExpected = uiVersion >= 0x04010005u ? NiZBufferProperty::TEST_GREATER
                                                           : NiZBufferProperty::TEST_LESSEQUAL;
            CHECK(static_cast<NiZBufferProperty*>(kResult.spFirst.Get())->GetTestFunction() == iExpected);
        }

        // 3.3.0.12: 4-byte presence flags, 2 extra bytes per map, no bump entry: the sixth
        // entry and later sit one slot further on. A node after the property (with the
        // property and a child) checks that linking stayed in step.
        struct Case
        {
            // kPresent and kSlots run in parallel: the map stored as entry kPresent[j] must turn
            // up in slot kSlots[j].
            unsigned int uiEntries;
            std::vector<unsigned int> kPresent; // entry indices
            std::vector<unsigned int> kSlots;   // where they land
            unsigned int uiDecals;
        };
        // With seven entries, entry 5 lands in slot 6 and entry 6 in slot 7, while slot 5, the
        // bump slot, stays empty. Maps from slot 6 on count as decals, which gives two here.
        const Case akCases[] = {
            {3, {0}, {0}, 0},
            {6, {0, 5}, {0, 6}, 1},
            {7, {0, 5, 6}, {0, 6, 7}, 2},
        };
        const unsigned int uiV = 0x0303000C;
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.uiEntries);
            RecordBytes k;
            k.Header(uiV, 3).Str("NiTexturingProperty").PlainNET().U16(0).I32(2).U32(kCase.uiEntries);
            for (unsigned int i = 0; i < kCase.uiEntries; ++i)
            {
                const bool bPresent =
                    std::find(kCase.kPresent.begin(), kCase.kPresent.end(), i) != kCase.kPresent.end();
                // An absent map is nothing but its four-byte flag. A present one carries its entry
                // index as texture coordinate, so the checks below can tell which entry reached a
                // slot; its last two bytes are the extra ones of this version.
                k.U32(bPresent ? 1 : 0);
                if (bPresent)
                    k.I32(-1).I32(3).I32(1).U32(i).U16(0).U16(0xFFB5).U16(0);
            }
            // This is object 1, the single top-level entry, with object 0 as property and object 2
            // as child. If the texturing record were read a few bytes too short or too long, the
            // class name here would already be misread.
            k.Str("NiNode").AVObject(uiV, 0, {0}).Links({2}).Links({});
            k.Str("NiNode").AVObject(uiV, 0).Links({}).Links({});
            k.U32(1).I32(1);
            const LoadResult kResult = LoadBytes(k.m_kBytes);
            REQUIRE(kResult.bOk);
            NiNode* pkNode = NiDynamicCast<NiNode>(kResult.spFirst.Get());
            REQUIRE(pkNode);
            CHECK(pkNode->GetArrayCount() == 1);
            CHECK(NiIsKindOf<NiNode>(pkNode->GetAt(0)));
            NiTexturingProperty* pkTexturing =
                static_cast<NiTexturingProperty*>(pkNode->FindPropertyByType(NiProperty::TEXTURING));
            REQUIRE(pkTexturing);
            // Holds in each case, also when entry 5 is present, because that entry moves on to
            // slot 6.
            CHECK(pkTexturing->GetMap(5) == nullptr);
            for (size_t j = 0; j < kCase.kSlots.size(); ++j)
            {
                const NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(kCase.kSlots[j]);
                REQUIRE(pkMap != nullptr);
                CHECK(pkMap->m_uiTexCoord == kCase.kPresent[j]);
                // 0xFFB5 read as a signed 16-bit number is 65461 - 65536 = -75, so the field must
                // not be widened as unsigned.
                CHECK(pkMap->m_sK == -75);
            }
            CHECK(pkTexturing->IsMultiTexture() == (kCase.kSlots.size() > 1));
            CHECK(pkTexturing->GetDecalCount() == kCase.uiDecals);
        }
    }

    TEST_CASE("a collision volume of a kind outside 0-5 gives no volume and reading goes on")
    {
        StartEngine();
        // The has-volume field is 4 bytes before 4.1.0.0 and 1 byte from then on.
        for (unsigned int uiVersion : {0x04000002u, 0x04020200u})
        {
            CAPTURE(uiVersion);
            for (int iKind : {7, -1, 0, 5})
            {
                CAPTURE(iKind);
                RecordBytes k;
                k.Header(uiVersion, 2).Str("NiNode").AVObject(uiVersion, 0);
                // AVObject ends with the has-volume field. In the four-byte form the lowest byte
                // comes first, so setting the byte four from the end stores the value 1.
                if (uiVersion < 0x04010000u)
                    k.m_kBytes[k.m_kBytes.size() - 4] = 1;
                else
                    k.m_kBytes.back() = 1;
                // The kind is followed directly by the child list. For 7 and -1 the loader must
                // take no volume data at all, or it would read the child count from the wrong
                // place.
                k.I32(iKind).Links({1}).Links({});
                k.Str("NiNode").AVObject(uiVersion, 0).Links({}).Links({});
                k.U32(1).I32(0);
                const LoadResult kResult = LoadBytes(k.m_kBytes);
                const bool bKnownKind = iKind >= 0 && iKind <= 5;
                // Kinds 0-5 carry data nobody here can measure: the file is refused.
                CHECK(kResult.bOk == !bKnownKind);
                if (bKnownKind)
                {
                    CHECK(kResult.iCode == 5);
                    CHECK(kResult.kText == "damaged NIF record NiNode");
                    continue;
                }
                NiNode* pkRoot = NiDynamicCast<NiNode>(kResult.spFirst.Get());
                REQUIRE(pkRoot);
                // Finding the child shows that reading stayed in step after the unknown kind.
                CHECK(NiIsKindOf<NiNode>(pkRoot->GetAt(0)));
            }
        }
    }

    TEST_CASE("a child link list with an empty slot keeps the slot and writes it back")
    {
        StartEngine();
        const unsigned int uiV = 0x04020200;
        RecordBytes k;
        k.Header(uiV, 3);
        k.Str("NiNode").AVObject(uiV, 0).Links({1, -1, 2}).Links({});
        k.Str("NiNode").AVObject(uiV, 0).Links({}).Links({});
        k.Str("NiNode").AVObject(uiV, 0).Links({}).Links({});
        k.U32(1).I32(0);
        const LoadResult kResult = LoadBytes(k.m_kBytes);
        REQUIRE(kResult.bOk);
        NiNode* pkRoot = NiDynamicCast<NiNode>(kResult.spFirst.Get());
        REQUIRE(pkRoot);
        // The array count includes the empty slot, so the second child stays at index 2 and does
        // not move up.
        CHECK(pkRoot->GetArrayCount() == 3);
        CHECK(pkRoot->GetAt(1) == nullptr);
        CHECK(pkRoot->GetAt(2)->GetParent() == pkRoot);

        // The second load sees what the writer made of the gap. A writer that dropped the empty
        // slot would shift the last child, and the comparison below would fail.
        const LoadResult kAgain = LoadBytes(SaveToBytes(pkRoot));
        REQUIRE(kAgain.bOk);
        CHECK(pkRoot->EqualTo(kAgain.spFirst));
    }

    TEST_CASE("external files named in a record are searched beside and below the scene file")
    {
        StartEngine();
        QNVPackWriter kPack;
        const char acImage[] = "image";
        // Length 5 leaves out the string's closing zero.
        REQUIRE(kPack.AddData("scene\\tex\\a.tga", acImage, 5));
        REQUIRE(kPack.Write("resolve_test.pack", true));
        NiFile::ClosePack();
        REQUIRE(NiFile::OpenPack("resolve_test.pack", "", nullptr));
        // The content does not matter, since only the existence of the file is asked for.
        REQUIRE(WriteFile("b.tga", {1}));
        // The result is ignored, as the folder may still be there from an earlier run; the write
        // below fails if it could not be made.
        _mkdir("resolve_scene");
        REQUIRE(WriteFile("resolve_scene\\c.tga", {1}));

        struct Case
        {
            const char* pcScene;
            const char* pcName;
            bool bFound;
            const char* pcResult;
        };
        const Case akCases[] = {
            {"scene\\x.nif", "tex\\a.tga", true, "scene\\tex\\a.tga"}, // below the scene, in the pack
            {"scene\\x.nif", "b.tga", true, "b.tga"},                  // as given
            {"scene\\x.nif", "art\\b.tga", true, "b.tga"},             // file name only
            {"resolve_scene\\x.nif", "art\\c.tga", true, "resolve_scene\\c.tga"}, // beside the scene
            {"scene\\x.nif", "art\\none.tga", false, "art\\none.tga"},
        };
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.pcName);
            NiStream kStream;
            // The load fails because there is no such scene, yet the stream remembers the path,
            // and ResolveFilePath searches relative to it.
            CHECK_FALSE(kStream.LoadFile(kCase.pcScene)); // only names the scene file
            // ResolveFilePath writes the found path over the name it is given, so it needs a
            // writable buffer with room for a longer path and not the literal itself.
            char acName[260];
            strcpy(acName, kCase.pcName);
            CHECK(kStream.ResolveFilePath(acName) == kCase.bFound);
            // When nothing is found the name must come back unchanged, as the last case shows.
            CHECK(std::string(acName) == kCase.pcResult);
        }
        // The pack is closed before its file is deleted, because Windows can refuse to delete a
        // file that is still open.
        NiFile::ClosePack();
        remove("resolve_test.pack");
        remove("b.tga");
        remove("resolve_scene\\c.tga");
        // Removes empty folders only, so c.tga has to be deleted first.
        _rmdir("resolve_scene");
    }

    TEST_CASE("files on disk and the work folder")
    {
        StartEngine();
        REQUIRE(WriteFile("scene_disk.nif", OneNodeFile(0x04020200)));
        UseWorkFolderForResources();
        NiStream kStream;
        // CHECK and not REQUIRE, so the test goes on after a failure and the file is still
        // deleted.
        CHECK(kStream.LoadFile("scene_disk.nif"));
        CHECK(kStream.GetObjectCount() == 1);
        remove("scene_disk.nif");
    }
}
