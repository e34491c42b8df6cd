// The collision propagation mode is a 3-bit field of the flags that scene files carry as
// they stand: the modes 4-7 have no name and are described by their number.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

// The object's "m_ePropagate" viewer line; empty when it has none.
std::string PropagateLine(const NiObject& kObject)
{
    // DescribeFields hands over heap strings that belong to this function, so the loop frees each
    // one, matching or not, and copies a match into kFound before the delete.
    NiTArray<char*> kLines;
    kObject.DescribeFields(kLines);
    std::string kFound;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
    {
        char* pcLine = kLines.GetAt(i);
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test. Null entries are skipped, and delete[] on null is harmless.
        if (pcLine && std::string(pcLine).rfind("m_ePropagate", 0) == 0)
            kFound = pcLine;
        delete[] pcLine;
    }
    return kFound;
}

} // namespace

TEST_SUITE("scene files")
{
    TEST_CASE("every propagation mode of the flags has a viewer line")
    {
        StartEngine();
        const char* const apcExpected[] = {"m_ePropagate = NONE",     "m_ePropagate = USE_TRIANGLES",
                                           "m_ePropagate = USE_OBBS", "m_ePropagate = CONTINUE",
                                           "m_ePropagate = 4",        "m_ePropagate = 5",
                                           "m_ePropagate = 6",        "m_ePropagate = 7"};
        NiNodePtr spNode = new NiNode;
        // Three bits hold 0 to 7, so the loop covers the whole field. The cast lets 4-7 through
        // although no enumerator names them.
        for (unsigned int uiMode = 0; uiMode < 8; ++uiMode)
        {
            spNode->SetPropagationMode(static_cast<NiAVObject::PropagationMode>(uiMode));
            CHECK(spNode->GetPropagationMode() == uiMode);
            CHECK(PropagateLine(*spNode) == apcExpected[uiMode]);
        }
    }

    TEST_CASE("a scene file with propagation modes 4-7 loads and describes them")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        std::ifstream kFile(KV_FUZZ_CORPUS "/scene/regression-propagate-mode.nif", std::ios::binary);
        REQUIRE(kFile);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<unsigned char> kBytes((std::istreambuf_iterator<char>(kFile)),
                                          std::istreambuf_iterator<char>());
        NiStream kStream;
        MemoryBinaryStream kIn(kBytes);
        REQUIRE(kStream.Load(&kIn));
        unsigned int uiUnnamed = 0;
        for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
        {
            NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(i));
            // Objects in the stream that are not scene objects, such as properties, have no
            // propagation mode.
            if (!pkObject)
                continue;
            const std::string kLine = PropagateLine(*pkObject);
            // "m_ePropagate = " is 15 characters long, so a longer line has a value after it. An
            // absent line comes back empty and fails here too.
            REQUIRE(kLine.size() > 15);
            if (pkObject->GetPropagationMode() >= 4)
            {
                CHECK(kLine == "m_ePropagate = " + std::to_string(pkObject->GetPropagationMode()));
                ++uiUnnamed;
            }
        }
        // Without this count the test would pass on a file that holds no mode above 3.
        CHECK(uiUnnamed > 0);
    }
}
