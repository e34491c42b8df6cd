// Our stadium as the scene tool writes it: the files load back through the engine's stream,
// the pitch's lines and the goals lie where the field's sizes put them, the polygon count stays
// low, and the description's faults are refused with their line.
#include "tools/scenetool/StadiumScene.h"
#include "tools/scenetool/StadiumSource.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
// Searches depth first, a parent before its children and the children in index order, so the first
// match wins where a name occurs more than once. That is why the tests below look for "posts" from
// goal0's node and "net" from goal1's node when they need one goal's part. A null object gives
// null, and so does a name that is not found.
NiAVObject* FindNamed(NiAVObject* object, const char* name)
{
    if (!object)
        return nullptr;
    if (object->GetName() && std::strcmp(object->GetName(), name) == 0)
        return object;
    if (NiNode* node = NiDynamicCast<NiNode>(object))
    {
        for (unsigned int i = 0; i < node->GetChildCount(); ++i)
        {
            if (NiAVObject* found = FindNamed(node->GetAt(i), name))
                return found;
        }
    }
    return nullptr;
}

// A shape returns its own triangle count and a node the sum of its children's; any other object,
// such as a camera, adds nothing.
unsigned int CountTriangles(NiAVObject* object)
{
    // GetModelData returns the base data type, so the cast relies on a NiTriShape carrying
    // NiTriShapeData.
    if (NiTriShape* shape = NiDynamicCast<NiTriShape>(object))
        return static_cast<NiTriShapeData*>(shape->GetModelData())->GetTriangleCount();
    unsigned int count = 0;
    if (NiNode* node = NiDynamicCast<NiNode>(object))
    {
        for (unsigned int i = 0; i < node->GetChildCount(); ++i)
            count += CountTriangles(node->GetAt(i));
    }
    return count;
}

// The vertices of a named shape below the root.
std::vector<NiPoint3> Vertices(NiNode* root, const char* name)
{
    NiTriShape* shape = NiDynamicCast<NiTriShape>(FindNamed(root, name));
    // A failed REQUIRE leaves the test case here, so a missing shape is never dereferenced below;
    // its name is the message.
    REQUIRE_MESSAGE(shape, name);
    NiGeometryData* data = shape->GetModelData();
    // The vertices are copied, so the result stays valid whatever happens to the scene afterwards.
    return std::vector<NiPoint3>(data->GetVertices(), data->GetVertices() + data->GetVertexCount());
}

// Whether some four consecutive vertices (one quad) cover exactly the rectangle.
bool HasFlatQuad(const std::vector<NiPoint3>& vertices, float x0, float y0, float x1, float y1)
{
    // Leaves room for float rounding, as when an edge at 29.8 comes from 30 minus 0.2.
    const float tolerance = 0.001f;
    // Quads start at multiples of four. Adding 3 to q rather than taking 3 from size() keeps the
    // unsigned arithmetic from wrapping on an empty list, and an incomplete last group is passed
    // over.
    for (size_t q = 0; q + 3 < vertices.size(); q += 4)
    {
        // The bounds start inverted, so the first vertex sets all four. Only the box in x and y is
        // compared; the order of the corners and their z play no part.
        float low_x = 1e9f, low_y = 1e9f, high_x = -1e9f, high_y = -1e9f;
        for (size_t i = q; i < q + 4; ++i)
        {
            low_x = std::min(low_x, vertices[i].x);
            low_y = std::min(low_y, vertices[i].y);
            high_x = std::max(high_x, vertices[i].x);
            high_y = std::max(high_y, vertices[i].y);
        }
        // x0, y0 must be the low corner and x1, y1 the high one; a call with them swapped never
        // matches.
        if (std::fabs(low_x - x0) < tolerance && std::fabs(low_y - y0) < tolerance &&
            std::fabs(high_x - x1) < tolerance && std::fabs(high_y - y1) < tolerance)
            return true;
    }
    return false;
}

std::string OurSource(const char* name)
{
    return std::string(KV_DATA_SOURCE_DIR) + "/" + name;
}

// Binary mode keeps "\n" a single byte on Windows too, and the stream closes on return, so the
// file is complete before the next statement reads it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A scope guard for the tests that load or build scenes. It is declared first in them, so it is
// destroyed last, after their streams and scene pointers, also when a REQUIRE throws.
struct Engine
{
    Engine()
    {
        NiEngineStartup();
        NiAnimationStartup();
        NiFile::OpenPack(nullptr, ".", nullptr);
    }
    ~Engine() { NiFile::OpenPack(nullptr, "", nullptr); }
};
} // namespace

TEST_CASE("stadium: our files load back through the engine with every part, a sky camera and few polygons")
{
    Engine engine;
    // Succeeds when the directory is already there, so files left by a run that stopped at a
    // REQUIRE do not get in the way.
    std::filesystem::create_directories("stadium_files");
    std::string error;
    REQUIRE_MESSAGE(WriteStadiumFiles(OurSource("stadium/stadium.txt"), OurSource("match/FieldDb.ini"),
                                      "stadium_files", "stadium_files", true, error),
                    error);

    NiStream stadium_stream;
    REQUIRE(stadium_stream.LoadFile("stadium_files/stadium1.nif"));
    REQUIRE(stadium_stream.GetObjectCount() == 1);
    NiPointer<NiNode> stadium = NiDynamicCast<NiNode>(stadium_stream.GetObjectAt(0));
    REQUIRE(stadium);
    CHECK(std::strcmp(stadium->GetName(), "stadium") == 0);
    for (const char* part : {"fieldplane", "grass", "lines", "surround", "goal0", "goal1", "posts", "net",
                             "boards", "board_1", "board_5", "crowd", "stand_walls", "roofs", "masts", "lamps"})
        CHECK_MESSAGE(FindNamed(stadium, part), part);
    // The field node sits at the origin: the match lowers the stadium under it.
    CHECK(FindNamed(stadium, "fieldplane")->GetTranslate() == NiPoint3(0, 0, 0));
    // A stadium a software renderer keeps up with.
    const unsigned int triangles = CountTriangles(stadium);
    // Printed on a passing run too, which shows how much room is left below the limit.
    MESSAGE("stadium triangles: " << triangles);
    CHECK(triangles < 1500);

    NiStream sky_stream;
    REQUIRE(sky_stream.LoadFile("stadium_files/sky.nif"));
    // The sky file has two top-level objects, the scene first and its camera second; the index
    // order below depends on it.
    REQUIRE(sky_stream.GetObjectCount() == 2);
    NiPointer<NiNode> sky = NiDynamicCast<NiNode>(sky_stream.GetObjectAt(0));
    NiCamera* camera = NiDynamicCast<NiCamera>(sky_stream.GetObjectAt(1));
    REQUIRE(sky);
    REQUIRE(camera);
    // Compares pointers: after loading, the camera must refer to the very scene and parent node
    // read from the same file, not to copies of them.
    CHECK(camera->GetScene() == sky);
    CHECK(camera->GetParent() == FindNamed(sky, "SkyCamera"));
    // The dome wraps the camera all round: its vertices lie 400 away.
    for (const NiPoint3& point : Vertices(sky, "sky_dome"))
        CHECK(point.Length() == doctest::Approx(400.0f).epsilon(0.001));
    std::filesystem::remove_all("stadium_files");
}

TEST_CASE("stadium: the lines and goals lie where the field's sizes put them")
{
    Engine engine;
    // A field unlike ours, so nothing can come from the description or fixed numbers.
    WriteText("field_sizes.ini", "[Field]\nSize=60.00,90.00\nExtraArea=4.00,8.00\nPenaltyArea=30.00,12.00\n"
                                 "GoalSize=5.00,1.50,2.00\nGoalThickness=0.20\nPenaltySpot=8.00\n");
    WriteText("stadium_plain.txt", "line_width 0.2\ncircle_radius 7\n");
    StadiumSource source;
    std::string error;
    // The field's sizes and the description go into the same source, and both must be read before
    // BuildStadiumScene uses it.
    REQUIRE_MESSAGE(source.ReadField("field_sizes.ini", error), error);
    REQUIRE_MESSAGE(source.Parse("stadium_plain.txt", "line_width 0.2\ncircle_radius 7\n", error), error);
    NiPointer<NiNode> stadium = BuildStadiumScene(source);
    const std::vector<NiPoint3> lines = Vertices(stadium, "lines");

    // Every line on the pitch and 0.03 above the grass; its edges reach the pitch's edges.
    float reach_x = 0.0f, reach_y = 0.0f;
    for (const NiPoint3& point : lines)
    {
        CHECK(point.z == doctest::Approx(0.03f));
        reach_x = std::max(reach_x, std::fabs(point.x));
        reach_y = std::max(reach_y, std::fabs(point.y));
    }
    // Half of the 60 x 90 field. Since these are the largest distances on either side, no line
    // vertex lies outside the pitch.
    CHECK(reach_x == doctest::Approx(30.0f));
    CHECK(reach_y == doctest::Approx(45.0f));

    struct Expected
    {
        const char* what;
        float x0, y0, x1, y1;
    };
    const Expected expected[] = {
        {"right touch line", 29.8f, -45.0f, 30.0f, 45.0f},
        {"left touch line", -30.0f, -45.0f, -29.8f, 45.0f},
        {"goal line of goal 0", -30.0f, 44.8f, 30.0f, 45.0f},
        {"goal line of goal 1", -30.0f, -45.0f, 30.0f, -44.8f},
        {"halfway line", -30.0f, -0.1f, 30.0f, 0.1f},
        {"penalty area front of goal 0", -15.0f, 33.0f, 15.0f, 33.2f},
        {"penalty area front of goal 1", -15.0f, -33.2f, 15.0f, -33.0f},
        {"penalty area side", 14.8f, 33.0f, 15.0f, 45.0f},
        {"penalty spot of goal 0", -0.15f, 36.85f, 0.15f, 37.15f},
        {"penalty spot of goal 1", -0.15f, -37.15f, 0.15f, -36.85f},
    };
    for (const Expected& line : expected)
        CHECK_MESSAGE(HasFlatQuad(lines, line.x0, line.y0, line.x1, line.y1), std::string(line.what));

    // The centre circle's band lies around the given radius; no penalty arc reaches into its
    // area.
    int circle_points = 0;
    for (const NiPoint3& point : lines)
    {
        const float radius = std::sqrt(point.x * point.x + point.y * point.y);
        // The band is 0.2 wide around radius 7, so its edges lie at 6.9 and 7.1; the extra 0.0001
        // is for rounding.
        if (std::fabs(radius - 7.0f) <= 0.1001f)
            ++circle_points;
        // Taking the absolute y folds both halves onto one, so a single spot at y 37 serves for
        // both goals.
        const float from_spot = std::sqrt(point.x * point.x + (std::fabs(point.y) - 37.0f) * (std::fabs(point.y) - 37.0f));
        // The area's front is at 33; points up to 33.6 are let through, so the arc's ends may
        // touch the front line. FAIL_CHECK records the failure and the loop goes on.
        if (std::fabs(from_spot - 7.0f) <= 0.1001f && std::fabs(point.y) > 33.0f + 0.6f)
            FAIL_CHECK("a penalty arc point inside the area at " << point.x << ", " << point.y);
    }
    CHECK(circle_points >= 64);

    // Goal 0's posts: inner edges on the goal's width, crossbar under its height, standing
    // behind the line; the net spans the goal's depth.
    float top = 0.0f, front = 1e9f;
    for (const NiPoint3& point : Vertices(NiDynamicCast<NiNode>(FindNamed(stadium, "goal0")), "posts"))
    {
        top = std::max(top, point.z);
        front = std::min(front, point.y);
    }
    // The goal's height of 2 plus the bar's thickness of 0.2.
    CHECK(top == doctest::Approx(2.2f));
    CHECK(front == doctest::Approx(45.0f));
    // Half the goal's width of 5 is 2.5, and the post's thickness of 0.2 is added outwards in x
    // and behind the goal line in y.
    CHECK(HasFlatQuad(Vertices(NiDynamicCast<NiNode>(FindNamed(stadium, "goal0")), "posts"), 2.5f, 45.0f, 2.7f,
                      45.2f));
    float net_back = 0.0f;
    for (const NiPoint3& point : Vertices(NiDynamicCast<NiNode>(FindNamed(stadium, "goal1")), "net"))
        net_back = std::min(net_back, point.y);
    // Goal 1 is at negative y, so its back is the minimum: -(45 + 1.5).
    CHECK(net_back == doctest::Approx(-46.5f));
    std::filesystem::remove("field_sizes.ini");
    std::filesystem::remove("stadium_plain.txt");
}

TEST_CASE("stadium: a description's faults are refused with the file and line")
{
    struct Case
    {
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"grass 0.1 0.2\n", "t:1: grass takes 3 number(s)"},
        {"# fine\nlines 1 1 1\nsky_top 0.1 x 0.3\n", "t:3: not a number: x"},
        {"\n\nfloodlights 3\n", "t:3: unknown key floodlights"},
        {"crowd 1 0 0  0 1\n", "t:1: crowd takes colours of three numbers"},
        {"stripes 0\n", "stripes 1..64"},
    };
    for (const Case& one : cases)
    {
        // A fresh source for each case, so nothing an earlier text set before its fault can affect
        // the next one.
        StadiumSource source;
        std::string error;
        CHECK_FALSE(source.Parse("t", one.text, error));
        CHECK_MESSAGE(error.find(one.said) != std::string::npos, error);
    }
    StadiumSource missing;
    std::string error;
    CHECK_FALSE(missing.ReadField("no_such_field.ini", error));
    CHECK(error.find("no_such_field.ini") != std::string::npos);
}
