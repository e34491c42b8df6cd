// Lines, screen polygons and screen textures: their records through a scene file in memory,
// connect flags, the lights-only effect state of lines, rectangle storage, and the camera
// drawing every layout during culling and the screen objects last.
#include "tests/libs/engine/core/geometry/shape_test_support.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/geometry/NiLines.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriStrip.h"
#include "libs/engine/core/geometry/NiTriangles.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{

NiLines* MakeLines(unsigned char* pucFlags)
{
    NiColorA* pkColors = new NiColorA[4];
    for (int i = 0; i < 4; ++i)
        pkColors[i] = NiColorA(1.0f, 0.25f * i, 0.0f, 1.0f);
    return new NiLines(4, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), pkColors, nullptr, pucFlags);
}

// Builds a polygon of three vertices without colours; pkTexture may be null. With bCopy false the
// polygon keeps the caller's pointers, so the arrays must then live longer than the polygon.
NiScreenPolygon* MakePolygon(bool bCopy, NiPoint3* pkVertex, NiPoint2* pkTexture)
{
    return new NiScreenPolygon(3, pkVertex, pkTexture, nullptr, bCopy);
}

// Logs every draw by kind and data (or screen object) name, with the states the renderer
// holds at a screen-polygon draw.
class LayoutRecorder : public RecordingRenderer
{
public:
    // Geometry is entered under its model data, because the draw calls receive the data and not
    // the geometry object; screen objects are entered under their own address. A pointer that was
    // not entered gets an empty name from operator[], so it shows in the log as a draw without a
    // name.
    std::map<const void*, std::string> m_kNames;
    // Both states are overwritten at each screen polygon draw, so after a frame they describe the
    // last polygon drawn.
    NiPropertyState* m_pkPolygonProperties = nullptr;
    // Starts as a non-null marker that must not be dereferenced. The test expects null after
    // rendering, and a null start would satisfy that check even if no polygon had been drawn.
    NiDynamicEffectState* m_pkPolygonEffects = reinterpret_cast<NiDynamicEffectState*>(1);

    bool DrawTriangles(NiTrianglesData* pkData, const NiTransform&, const NiBound&) override
    {
        // Inside the class, Log is the logging function inherited from the base and hides the
        // file-level alias; in the test cases below, Log names the vector type.
        Log("DrawTriangles " + m_kNames[pkData]);
        return true;
    }
    bool DrawTriStrip(NiTriStripData* pkData, const NiTransform&, const NiBound&) override
    {
        Log("DrawTriStrip " + m_kNames[pkData]);
        return true;
    }
    bool DrawLines(NiLinesData* pkData, const NiTransform&, const NiBound&) override
    {
        Log("DrawLines " + m_kNames[pkData]);
        return true;
    }
    void DrawScreenPolygon(NiScreenPolygon* pkPolygon) override
    {
        m_pkPolygonProperties = GetCurrentPropertyState();
        m_pkPolygonEffects = GetCurrentEffectState();
        Log("DrawScreenPolygon " + m_kNames[pkPolygon]);
    }
    void DrawScreenTexture(NiScreenTexture* pkTexture) override
    {
        Log("DrawScreenTexture " + m_kNames[pkTexture]);
    }
};

} // namespace

TEST_SUITE("geometry")
{
    TEST_CASE("lines: connect flags by default and from files, and an effect state of lights only")
    {
        // StartEngine comes first in each test case, before any engine object is created.
        StartEngine();
        NiPointer<NiLines> spPairs = MakeLines(nullptr);
        NiLinesData* pkPairs = static_cast<NiLinesData*>(spPairs->GetModelData());
        // Without flags the constructor sets every other one: vertex 0 is joined to 1 and vertex 2
        // to 3, while 1 and 2 stay apart. Four vertices thus make two separate segments.
        CHECK(std::vector<unsigned char>(pkPairs->GetFlags(), pkPairs->GetFlags() + 4) ==
              std::vector<unsigned char>{1, 0, 1, 0});
        CHECK(pkPairs->GetNormals() == nullptr);

        // With all four flags set the last vertex is joined as well, which closes the square. The
        // pattern differs from the default, so flags lost in the file would show up after loading.
        NiPointer<NiLines> spLoop = MakeLines(new unsigned char[4]{1, 1, 1, 1});
        NiPointer<NiNode> spRoot = new NiNode;
        spRoot->AttachChild(spPairs);
        spRoot->AttachChild(spLoop);
        NiStream kStream;
        // The stream is supplied by the caller and lives to the end of the case, as long as the
        // raw pointers to the loaded objects are in use.
        NiNode* pkLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot, kStream));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spRoot));
        NiLines* pkLoop = NiDynamicCast<NiLines>(pkLoaded->GetAt(1));
        REQUIRE(pkLoop);
        unsigned char* pucFlags = static_cast<NiLinesData*>(pkLoop->GetModelData())->GetFlags();
        CHECK(std::vector<unsigned char>(pucFlags, pucFlags + 4) == std::vector<unsigned char>{1, 1, 1, 1});
        // GetFlags gives the live array, so this changes the loaded lines only. The comparison
        // that follows then proves that EqualTo looks at the flags, without which the equality
        // checked above would say nothing about them.
        pucFlags[3] = 0;
        CHECK_FALSE(pkLoop->EqualTo(spLoop));

        // A light and an environment map reach lines as the light alone, and the same state
        // reaching the next lines object gives it the same lights-only state.
        NiPointer<NiPointLight> spLight = new NiPointLight;
        NiPointer<NiTextureEffect> spEnvironment = new NiTextureEffect;
        spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
        NiPointer<NiDynamicEffectState> spState = new NiDynamicEffectState;
        spState->Add(spLight);
        spState->Add(spEnvironment);
        spPairs->UpdateEffectState(spState);
        NiPointer<NiDynamicEffectState> spStored = spPairs->GetEffectState();
        REQUIRE(spStored);
        // The incoming state holds something besides lights, so the lines must keep a different
        // state object and leave the given one alone.
        CHECK(spStored != spState);
        CHECK(spStored->GetEnvironmentMap() == nullptr);
        REQUIRE(spStored->GetLightList());
        // The filtered state refers to the same light object, not to a copy of it.
        CHECK(spStored->GetLightList()->m_pkEffect == spLight);
        spLoop->UpdateEffectState(spState);
        // This compares pointers: the second lines object must receive the very state made for the
        // first, not an equal one built again.
        CHECK(spLoop->GetEffectState() == spStored);

        // Lights alone are kept as they are.
        NiPointer<NiDynamicEffectState> spLightsOnly = new NiDynamicEffectState;
        spLightsOnly->Add(new NiPointLight);
        spLoop->UpdateEffectState(spLightsOnly);
        // With nothing to filter out, the given state itself is stored and no second one is made.
        CHECK(spLoop->GetEffectState() == spLightsOnly);
        // Null must clear the state stored by the call before, not leave it in place.
        spLoop->UpdateEffectState(nullptr);
        CHECK(spLoop->GetEffectState() == nullptr);
    }

    TEST_CASE("screen polygons: owned or borrowed arrays, and their records keep default properties")
    {
        StartEngine();
        NiPoint3 akVertex[3] = {{0, 0, 0}, {10, 0, 0.5f}, {0, 10, 0.5f}};
        NiPoint2 akTexture[3] = {{0, 0}, {1, 0}, {0, 1}};
        {
            // The inner block destroys both polygons before akVertex is read again. These arrays
            // are on the stack, so a polygon that tried to delete borrowed arrays would break
            // here.
            NiPointer<NiScreenPolygon> spBorrowed = MakePolygon(false, akVertex, akTexture);
            CHECK(spBorrowed->GetVertices() == akVertex);
            // Copying must also accept a missing texture array and leave it missing.
            NiPointer<NiScreenPolygon> spOwned = MakePolygon(true, akVertex, nullptr);
            CHECK(spOwned->GetVertices() != akVertex);
            CHECK(spOwned->GetTextures() == nullptr);
        }
        CHECK(akVertex[1] == NiPoint3(10, 0, 0.5f)); // the borrowed arrays outlive the polygon

        // A polygon whose only own property is a texturing one: the other eleven slots keep
        // default properties through the file, and twelve property links are written back.
        NiPointer<NiScreenPolygon> spPolygon = MakePolygon(true, akVertex, akTexture);
        NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        // A freshly made texturing property has another mode, as the modulate check further down
        // relies on, so a property that was replaced by a default on loading would be noticed.
        spTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        spPolygon->GetPropertyState()->SetProperty(spTexturing);
        NiStream kStream;
        NiScreenPolygon* pkLoaded = NiDynamicCast<NiScreenPolygon>(RoundTrip(spPolygon, kStream));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->GetVertexCount() == 3);
        CHECK(pkLoaded->GetVertices()[2] == akVertex[2]);
        CHECK(pkLoaded->GetTextures()[1] == akTexture[1]);
        // No colours were given, so the loaded polygon must have a null pointer here rather than
        // an array of default colours.
        CHECK(pkLoaded->GetColors() == nullptr);
        // The loop covers each slot, not just the texturing one. Loaded properties are new
        // objects, so they are compared by value with EqualTo, and REQUIRE stops the case before
        // an empty slot is dereferenced.
        for (int i = 0; i < NiProperty::MAX_TYPES; ++i)
        {
            CAPTURE(i);
            NiProperty* pkProperty = pkLoaded->GetPropertyState()->GetProperty(i);
            REQUIRE(pkProperty);
            CHECK(pkProperty->EqualTo(spPolygon->GetPropertyState()->GetProperty(i)));
        }
        CHECK(static_cast<NiTexturingProperty*>(
                  pkLoaded->GetPropertyState()->GetProperty(NiProperty::TEXTURING))
                  ->GetApplyMode() == NiTexturingProperty::APPLY_REPLACE);
        // The loaded polygon equals its source; another property in one slot makes a difference.
        CHECK(pkLoaded->EqualTo(spPolygon));
        NiPointer<NiTexturingProperty> spModulate = new NiTexturingProperty;
        pkLoaded->GetPropertyState()->SetProperty(spModulate);
        CHECK_FALSE(pkLoaded->EqualTo(spPolygon));

        // A clone copies the arrays and the property slots.
        NiPointer<NiObject> spClone = spPolygon->Clone();
        NiScreenPolygon* pkClone = NiDynamicCast<NiScreenPolygon>(spClone.Get());
        REQUIRE(pkClone);
        CHECK(pkClone->GetVertices() != spPolygon->GetVertices());
        // The clone has a property state of its own, so setting a property on one polygon later
        // does not change the other.
        CHECK(pkClone->GetPropertyState() != spPolygon->GetPropertyState());
        CHECK(pkClone->EqualTo(spPolygon));
    }

    TEST_CASE("screen textures: rectangle storage doubles, records round-trip, one value makes a difference")
    {
        StartEngine();
        // Even without a texture the object must come with a texturing property that has a base
        // map.
        NiPointer<NiScreenTexture> spTexture = new NiScreenTexture(nullptr);
        CHECK(spTexture->GetTexturingProperty()->GetApplyMode() == NiTexturingProperty::APPLY_REPLACE);
        NiTexturingProperty::Map* pkBase =
            spTexture->GetTexturingProperty()->GetMap(NiTexturingProperty::BASE_INDEX);
        REQUIRE(pkBase);
        CHECK(pkBase->m_eClamp == NiTexturingProperty::CLAMP_S_CLAMP_T);

        // Room doubles only when it runs out: the first rectangle fits the initial 1, the second
        // raises it to 2, and the third to 4 with one place to spare.
        CHECK(spTexture->GetScreenRectCapacity() == 1);
        // The return value is the index of the new rectangle. The top edge is negative on purpose,
        // so that the check after loading shows the sign surviving the file.
        CHECK(spTexture->AddScreenRect(-4, 8, 16, 32, 1, 2, NiColorA(1, 0, 0, 1)) == 0);
        spTexture->AddScreenRect(100, 200, 8, 16, 0, 16);
        CHECK(spTexture->GetScreenRectCapacity() == 2);
        CHECK(spTexture->AddScreenRect(0, 0, 8, 8, 64, 0) == 2);
        CHECK(spTexture->GetScreenRectCapacity() == 4);
        CHECK(spTexture->GetNumScreenRects() == 3);

        NiStream kStream;
        NiScreenTexture* pkLoaded = NiDynamicCast<NiScreenTexture>(RoundTrip(spTexture, kStream));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spTexture));
        CHECK(pkLoaded->GetScreenRect(0).m_sPixTop == -4);
        CHECK(pkLoaded->GetScreenRect(0).m_kColor == NiColorA(1, 0, 0, 1));
        // The rectangle was added with 64 here; a difference of one in a single field of one
        // rectangle must be enough to make the objects unequal.
        pkLoaded->GetScreenRect(2).m_usTexTop = 65;
        CHECK_FALSE(pkLoaded->EqualTo(spTexture));

        NiPointer<NiObject> spClone = spTexture->Clone();
        NiScreenTexture* pkClone = NiDynamicCast<NiScreenTexture>(spClone.Get());
        REQUIRE(pkClone);
        // Unlike a cloned polygon, which gets its own property state, a cloned screen texture
        // shares the texturing property with its source, so a change to that property shows in
        // both.
        CHECK(pkClone->GetTexturingProperty() == spTexture->GetTexturingProperty());
        CHECK(pkClone->EqualTo(spTexture));

        spTexture->RemoveAllScreenRects();
        CHECK(spTexture->GetNumScreenRects() == 0);
        // Removing the rectangles resets the count but keeps the storage, so refilling up to four
        // needs no new allocation.
        CHECK(spTexture->GetScreenRectCapacity() == 4);
    }

    TEST_CASE("bad line and screen records fail to load")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            RecordBytes kBytes;
        };
        // Each entry describes a file with a single object whose record goes wrong in one place.
        // Three counts promise far more than follows, such as 40000 positions with one float
        // behind them. The 30 line flags exceed the two given bytes even if the eight appended
        // below were read as flags. The two bad links name object 0, which is the record itself
        // and thus of the wrong class.
        const Case akCases[] = {
            {"line flags cut short", GeometryDataFile("NiLinesData", 30).U8(1).U8(0)},
            {"polygon positions longer than the file",
             RecordBytes().Header(0x04020200, 1).Str("NiScreenPolygon").U16(40000).F32(0)},
            {"polygon property links longer than the file",
             RecordBytes().Header(0x04020200, 1).Str("NiScreenPolygon").U16(0).U8(0).U8(0).U32(0x10000000)},
            {"polygon linking something that is no property",
             RecordBytes().Header(0x04020200, 1).Str("NiScreenPolygon").U16(0).U8(0).U8(0).U32(1).I32(0)},
            {"rectangles longer than the file",
             RecordBytes().Header(0x04020200, 1).Str("NiScreenTexture").U32(0x01000000).U16(0)},
            {"screen texture linking something that is no texturing property",
             RecordBytes().Header(0x04020200, 1).Str("NiScreenTexture").U32(0).I32(0)},
        };
        for (const Case& kCase : akCases)
        {
            const std::string kName = kCase.pcName;
            CAPTURE(kName);
            // Works on a copy because the table is const and the builder appends to itself.
            RecordBytes kBytes = kCase.kBytes;
            // Closes the file with its list of top-level objects: one entry, object 0. It is
            // present in the bad files too, so they do not fail merely for lacking it.
            kBytes.U32(1).I32(0);
            NiStream kStream;
            CHECK_FALSE(LoadBytes(kBytes.m_kBytes, kStream));
            // A failed load must not leave half-read objects in the stream.
            CHECK(kStream.GetObjectCount() == 0);
        }

        // The sound forms of the same records load.
        for (RecordBytes kGood :
             {GeometryDataFile("NiLinesData", 2).U8(1).U8(0),
              RecordBytes().Header(0x04020200, 1).Str("NiScreenPolygon").U16(0).U8(0).U8(0).U32(0),
              RecordBytes().Header(0x04020200, 1).Str("NiScreenTexture").U32(0).I32(-1)})
        {
            // These use the same header and ending as the broken files, so the failures above come
            // from the damaged field and not from the way the test builds its bytes. A link of -1
            // means no object.
            kGood.U32(1).I32(0);
            NiStream kStream;
            CHECK(LoadBytes(kGood.m_kBytes, kStream));
        }
    }

    TEST_CASE("the camera draws every layout during culling, alpha after, then screen polygons and textures")
    {
        StartEngine();
        NiPointer<LayoutRecorder> spRenderer = new LayoutRecorder;
        NiPointer<NiCamera> spCamera = new NiCamera;
        NiFrustum kFrustum;
        kFrustum.m_fNear = 1.0f;
        kFrustum.m_fFar = 100.0f;
        spCamera->SetViewFrustum(kFrustum);
        spCamera->SetRenderer(spRenderer);
        NiPointer<NiNode> spScene = new NiNode;
        spCamera->SetScene(spScene);
        spRenderer->SetAccumulator(new NiAlphaAccumulator);

        // Names a geometry, places it on the x axis between the near distance 1 and the far
        // distance 100, and attaches it to the scene. The name must be entered under the model
        // data, since that is what the draw calls receive.
        auto Add = [&](NiGeometry* pkGeometry, const char* pcName, float fX, bool bAlpha)
        {
            pkGeometry->SetTranslate(NiPoint3(fX, 0, 0));
            if (bAlpha)
            {
                NiAlphaProperty* pkAlpha = new NiAlphaProperty;
                pkAlpha->SetFlags(0x00ED);
                pkGeometry->AddProperty(pkAlpha);
            }
            spRenderer->m_kNames[pkGeometry->GetModelData()] = pcName;
            spScene->AttachChild(pkGeometry);
        };
        // The glass lines are attached first, yet expected last among the geometries, which shows
        // that alpha geometry is held back by the accumulator and not drawn in scene order.
        Add(MakeLines(nullptr), "glass lines", 3, true);
        Add(new NiTriangles(Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 1),
            "triangles", 4, false);
        Add(MakeLines(nullptr), "lines", 6, false);
        NiPoint3 akCorner[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        NiPointer<NiScreenPolygon> spFirst = MakePolygon(true, akCorner, nullptr);
        NiPointer<NiScreenPolygon> spSecond = MakePolygon(true, akCorner, nullptr);
        NiPointer<NiScreenTexture> spText = new NiScreenTexture(nullptr);
        spRenderer->m_kNames[spFirst] = "decal";
        spRenderer->m_kNames[spSecond] = "cursor";
        spRenderer->m_kNames[spText] = "text";
        spCamera->GetScreenPolygons().Add(spFirst);
        // Leaves a null entry between the two polygons; rendering and the later rebuild marking
        // must both step over it.
        spCamera->GetScreenPolygons().Add(nullptr);
        spCamera->GetScreenPolygons().StoreAtGrowing(2, spSecond);
        spCamera->GetScreenTextures().Add(spText);
        // Render needs current world positions and bounds for culling and the alpha properties
        // spread to the geometries, so both updates come after the last attachment and before
        // drawing.
        spScene->Update(0.0f);
        spScene->RefreshPropertyState();
        spCamera->Render();

        // The whole log is compared, so an extra, missing or reordered call fails. The plain
        // triangles and lines appear in scene order, the glass lines after them, and the screen
        // objects just before the frame ends.
        CHECK(spRenderer->m_kLog == Log{"SetCameraData", "BeginFrameImpl", "SetPlaneMask 0",
                                        "DrawTriangles triangles", "SetPlaneMask 0", "DrawLines lines",
                                        "SetPlaneMask 0", "DrawLines glass lines", "DrawScreenPolygon decal",
                                        "DrawScreenPolygon cursor", "DrawScreenTexture text",
                                        "EndFrameImpl"});
        // A screen polygon is drawn with its own properties and no effects.
        CHECK(spRenderer->m_pkPolygonProperties == spSecond->GetPropertyState());
        CHECK(spRenderer->m_pkPolygonEffects == nullptr);

        // Turning the camera flags the polygons for a rebuild.
        REQUIRE(spCamera->LookAtWorldPoint(NiPoint3(10, 1, 0), NiPoint3(0, 0, 1)));
        // Both polygons must be marked, the one beyond the null entry included.
        CHECK(spFirst->GetChanged() == 1);
        CHECK(spSecond->GetChanged() == 1);
        // The camera lets go of the scene before the local pointers are released.
        spCamera->SetScene(nullptr);
    }
}
