// Damaged scene files: each fails with its code and text, frees everything it loaded and
// never reads past the data; a fuzz run feeds mutated copies of a valid file.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

namespace
{

// True needs both a refused load and an empty stream, so a failed load that still lists objects
// counts against the test. The stream is a local and is gone on return, which lets callers compare
// live object counts straight away.
bool LoadFails(const std::vector<unsigned char>& kBytes, int& iCode, std::string& kText)
{
    NiStream kStream;
    MemoryBinaryStream kIn(kBytes);
    const bool bOk = kStream.Load(&kIn);
    iCode = NiStream::GetErrorCode();
    kText = NiStream::GetErrorText();
    return !bOk && kStream.GetObjectCount() == 0;
}

const unsigned int kV = 0x04020200;

} // namespace

TEST_SUITE("scene files")
{
    TEST_CASE("damaged files fail with code 5 and free what they loaded")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        // Taken after the start-up calls, so whatever they keep alive belongs to the baseline and
        // is not mistaken for a leak.
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();

        struct Case
        {
            const char* pcName;
            std::vector<unsigned char> kBytes;
            const char* pcText;
        };
        std::vector<Case> kCases;
        {
            RecordBytes k;
            // Str would write a matching length, so the length and the characters are written
            // apart here: 300 is announced, six characters follow.
            k.Header(kV, 1).I32(300).Text("NiNode");
            kCases.push_back({"class name longer than 255", k.m_kBytes, "damaged NIF file"});
        }
        {
            RecordBytes k;
            k.Header(kV, 1).I32(-4).Text("NiNode");
            kCases.push_back({"negative class name length", k.m_kBytes, "damaged NIF file"});
        }
        {
            RecordBytes k;
            // Two objects have ids 0 and 1, so 2 is the first id past the end. An off-by-one in
            // the range check would let it through.
            k.Header(kV, 2).Str("NiNode").AVObject(kV, 0).Links({2}).Links({});
            k.Str("NiNode").AVObject(kV, 0).Links({}).Links({}).U32(1).I32(0);
            kCases.push_back({"child link at the object count", k.m_kBytes, "damaged NIF file"});
        }
        {
            RecordBytes k;
            // -1 stands for an empty slot and is legal, which makes -2 the first negative link
            // that has to be refused.
            k.Header(kV, 1).Str("NiNode").AVObject(kV, 0).Links({-2}).Links({}).U32(1).I32(0);
            kCases.push_back({"child link below -1", k.m_kBytes, "damaged NIF file"});
        }
        {
            RecordBytes k;
            // The file ends with the number of top-level entries and their ids. With one object
            // only id 0 exists, so id 1 is out of range.
            k.Header(kV, 1).Str("NiNode").AVObject(kV, 0).Links({}).Links({}).U32(1).I32(1);
            kCases.push_back({"top-level id beyond the objects", k.m_kBytes, "damaged NIF file"});
        }
        {
            RecordBytes k;
            // With four bytes per link this count needs 0x100000000 bytes, which wraps to 0 in 32
            // bits. A size check that multiplies in 32 bits would accept it.
            k.Header(kV, 1).Str("NiNode").AVObject(kV, 0).U32(0x40000000).I32(0);
            kCases.push_back(
                {"child count larger than the bytes left", k.m_kBytes, "damaged NIF record NiNode"});
        }
        {
            RecordBytes k;
            k.Header(kV, 1).Str("NiStringExtraData").I32(-1).U32(0).I32(1000000).Text("abc");
            kCases.push_back(
                {"string longer than the bytes left", k.m_kBytes, "damaged NIF record NiStringExtraData"});
        }
        {
            RecordBytes k;
            // Nothing follows the header, so the count has to be judged against the bytes left and
            // not trusted for a million reads.
            k.Header(kV, 1000000);
            kCases.push_back({"object count larger than the bytes left", k.m_kBytes, "damaged NIF file"});
        }
        {
            // A node whose property link names a node: wrong kind.
            RecordBytes k;
            // Link 1 is in range and names a real object, so only the check of the object's kind
            // can refuse it.
            k.Header(kV, 2).Str("NiNode").AVObject(kV, 0, {1}).Links({}).Links({});
            k.Str("NiNode").AVObject(kV, 0).Links({}).Links({}).U32(1).I32(0);
            kCases.push_back({"property link to a node", k.m_kBytes, "damaged NIF record NiNode"});
        }
        {
            // Two nodes that are each other's child.
            RecordBytes k;
            // Each link is valid by itself; only the two together close the loop. Parents keep
            // their children alive, so an accepted loop would hold both nodes for good and show in
            // the live count.
            k.Header(kV, 2).Str("NiNode").AVObject(kV, 0).Links({1}).Links({});
            k.Str("NiNode").AVObject(kV, 0).Links({0}).Links({}).U32(1).I32(0);
            kCases.push_back({"a cycle of children", k.m_kBytes, "damaged NIF record NiNode"});
        }
        {
            RecordBytes k;
            k.Header(kV, 1).Str("NiNode").AVObject(kV, 0);
            // In this version the record part written by AVObject ends with the has-volume byte.
            // Setting it makes the loader take the next four bytes, the 0 below, as the volume's
            // kind.
            k.m_kBytes.back() = 1; // a collision volume of a kind nobody can read
            k.I32(0).Links({}).Links({}).U32(1).I32(0);
            kCases.push_back({"collision volume", k.m_kBytes, "damaged NIF record NiNode"});
        }

        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.pcName);
            int iCode = 0;
            std::string kText;
            CHECK(LoadFails(kCase.kBytes, iCode, kText));
            CHECK(iCode == 5);
            CHECK(kText == kCase.pcText);
            // Checked per case, so a leak is reported under the name of the file that caused it.
            CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
        }
    }

    TEST_CASE("every truncation of a valid file fails cleanly")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        std::vector<unsigned char> kFull;
        {
            NiNodePtr spScene = BuildTestScene();
            // The scene dies with this block, before the baseline is taken; otherwise its later
            // release would upset the count.
            kFull = SaveToBytes(spScene);
        }
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        // Runs from no bytes at all to one byte short. The full length is left out because that
        // file loads.
        for (size_t uiLength = 0; uiLength < kFull.size(); ++uiLength)
        {
            std::vector<unsigned char> kCut(kFull.begin(), kFull.begin() + static_cast<long>(uiLength));
            int iCode = 0;
            std::string kText;
            CAPTURE(uiLength);
            REQUIRE(LoadFails(kCut, iCode, kText));
            // Code 2 means the header line was not recognised, code 5 that the data after it is
            // damaged; which one comes depends on where the cut falls. The extra parentheses let
            // doctest take the || as one expression.
            CHECK((iCode == 2 || iCode == 5));
            REQUIRE(NiRefObject::GetTotalObjectCount() == iLiveBefore);
        }
    }

    TEST_CASE("mutated copies of a valid file never crash and leak no engine object")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        std::vector<unsigned char> kFull;
        {
            NiNodePtr spScene = BuildTestScene();
            kFull = SaveToBytes(spScene);
        }
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        // A fixed seed gives the same mutations on each run, so a failing iRun can be repeated.
        unsigned int uiSeed = 12345;
        auto Next = [&uiSeed]()
        {
            // Unsigned overflow wraps, as this kind of generator needs. Its lowest bits repeat
            // after very few steps, so they are shifted out and 24 higher bits are returned.
            uiSeed = uiSeed * 1103515245u + 12345u;
            return (uiSeed >> 8) & 0xFFFFFF;
        };
        // Header bytes are left alone so the mutations reach the records.
        const size_t uiBodyStart = 40;
        unsigned int uiLoaded = 0;
        for (int iRun = 0; iRun < 3000; ++iRun)
        {
            std::vector<unsigned char> kCopy = kFull;
            const int iChanges = 1 + static_cast<int>(Next() % 4);
            for (int i = 0; i < iChanges; ++i)
            {
                // Picks an offset from uiBodyStart to the last byte. The valid file must be longer
                // than uiBodyStart, or the modulus would be zero or wrap.
                const size_t uiAt = uiBodyStart + Next() % (kCopy.size() - uiBodyStart);
                switch (Next() % 3)
                {
                    // Three kinds of damage: a random byte, one flipped bit, and the extremes 0xFF
                    // and 0x00, which tend to make counts and links huge, negative or zero.
                    case 0: kCopy[uiAt] = static_cast<unsigned char>(Next()); break;
                    case 1: kCopy[uiAt] ^= static_cast<unsigned char>(1u << (Next() % 8)); break;
                    default: kCopy[uiAt] = (Next() & 1) ? 0xFF : 0x00; break;
                }
            }
            {
                NiStream kStream;
                MemoryBinaryStream kIn(kCopy);
                // Either outcome is accepted, since a changed colour or position still makes a
                // valid file.
                if (kStream.Load(&kIn))
                {
                    ++uiLoaded;
                    // Whatever loaded can be updated and compared.
                    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
                    {
                        if (NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(i)))
                        {
                            pkObject->Update(0.0f);
                            // The result is dropped: the call only has to walk the whole object
                            // without crashing.
                            pkObject->EqualTo(pkObject);
                        }
                    }
                }
            }
            // The stream's block has closed, so this holds for copies that loaded as well as for
            // refused ones.
            REQUIRE(NiRefObject::GetTotalObjectCount() == iLiveBefore);
        }
        MESSAGE("mutated copies that still loaded: " << uiLoaded);
    }
}
