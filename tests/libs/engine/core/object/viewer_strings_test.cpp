/*
 * Compares the text lines that the Describe functions build for single values with their exact
 * expected form, first for ordinary values and then for very long ones. Each function returns a
 * heap array that the caller owns, so calls go through Take, which turns the array into a
 * std::string and frees it.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>
#include <string>

namespace
{
// Takes the line and frees it.
std::string Take(char* pcLine)
{
    // A null line becomes a visible text, since building a std::string from a null pointer is
    // undefined. The copy must be made before the array is freed.
    std::string kText = pcLine ? pcLine : "(none)";
    delete[] pcLine;
    return kText;
}
} // namespace

TEST_SUITE("engine core")
{
    TEST_CASE("viewer lines of the plain values")
    {
        struct Case
        {
            std::string kLine;
            const char* pcExpected;
        };
        // The formats differ by type: plain floats drop trailing zeros (-3), colours have three
        // decimals (1.000), and a bound has spaces after its commas where a point has none. The
        // lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
        // the minus applies.
        const Case aCases[] = {
            {Take(DescribeTitle("NiNode")), "--- NiNode ---"},
            {Take(DescribeBool("m_bAlpha", true)), "m_bAlpha = true"},
            {Take(DescribeBool("m_bAlpha", false)), "m_bAlpha = false"},
            {Take(DescribeUChar("m_ucA", 255)), "m_ucA = 255"},
            {Take(DescribeShort("m_sK", -75)), "m_sK = -75"},
            {Take(DescribeUShort("m_usN", 65535)), "m_usN = 65535"},
            {Take(DescribeInt("m_iI", -2147483647 - 1)), "m_iI = -2147483648"},
            {Take(DescribeUnsigned("m_uiU", 4294967295u)), "m_uiU = 4294967295"},
            {Take(DescribeFloat("m_fF", 0.5f)), "m_fF = 0.5"},
            {Take(DescribeFloat("m_fF", -3.0f)), "m_fF = -3"},
            {Take(DescribeString("m_pName", "ball")), "m_pName = ball"},
            {Take(DescribeString("m_pName", nullptr)), "m_pName = NULL"},
            {Take(DescribePoint3("m_kP", NiPoint3(1, -2.5f, 0))), "m_kP = (1,-2.5,0)"},
            {Take(DescribeColor("m_kAmb", 1.0f, 0.5f, 0.25f)), "m_kAmb = (1.000,0.500,0.250)"},
            {Take(DescribeMatrix3("m_kR", kIdentityMatrix)), "m_kR = ((1,0,0),(0,1,0),(0,0,1))"},
            {Take(DescribeBound("m_kWorldBound", NiBound(NiPoint3(1, 2, 3), 4))),
             "m_kWorldBound = (1, 2, 3) , 4"},
            {Take(DescribePlane(NiPlane(NiPoint3(0, 1, 0), 2.5f))), "(0,1,0), 2.5"},
            {Take(DescribeLine("%s = ALPHA_ONE", "m_eSrc")), "m_eSrc = ALPHA_ONE"},
        };
        for (const Case& c : aCases)
            CHECK(c.kLine == c.pcExpected);

        // 4 + 6 + 4 characters, with no stray ones at the end.
        CHECK(Take(DescribeTitle("NiNode")).size() == 14);
        char acExpected[40];
        int iMarker = 0;
        snprintf(acExpected, sizeof(acExpected), "this = %p", static_cast<void*>(&iMarker));
        CHECK(Take(DescribePointer("this", &iMarker)) == acExpected);
    }

    TEST_CASE("viewer lines of huge values are whole")
    {
        // Values whose printed form is longer than any fixed reserve would allow.
        std::string kColor = Take(DescribeColor("m_kDiff", 1e30f, -1e30f, 1e30f));
        // A float of 1e30 prints with 31 digits before the point, so three such values make a line
        // of over 100 characters. The closing bracket shows that the end was not cut off.
        CHECK(kColor.find("m_kDiff = (1000000015047466219876688855040.000,") == 0);
        CHECK(kColor.back() == ')');

        std::string kMatrix = Take(DescribeMatrix3(
            "m", NiMatrix3(-1e-30f, -1e30f, -1e30f, -1e30f, -1e30f, -1e30f, -1e30f, -1e30f, -1.5e-30f)));
        CHECK(kMatrix.find("m = ((-1e-30,-1e+30,") == 0);
        // The last element differs from the others, so finding it with both brackets proves that
        // the line is complete.
        CHECK(kMatrix.find("-1.5e-30))") != std::string::npos);

        std::string kName(300, 'n');
        std::string kLine = Take(DescribeFloat(kName.c_str(), -1.17549435e-38f));
        // 300 characters of name and 15 for the rest, so the length of the name must count towards
        // the buffer as well.
        CHECK(kLine == kName + " = -1.17549e-38");
    }
}
