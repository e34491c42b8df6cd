// Draws our stadium (built from data/stadium/stadium.txt and the field of data/match/FieldDb.ini)
// with its sky and 22 stand-in figures (five stacked boxes each) from a match camera's place
// beside the halfway line, at 640 x 480 in a window on the Direct3D 8 renderer, as the match
// renderer draws a frame: the sky through its own camera turned as the match camera, then the
// scene in one render pass with the alpha-sorting accumulator (the nets are see-through),
// then the frame shown. 200 frames; then the same triangles, in the match camera's space,
// from one vertex buffer in one indexed draw on a raw device set up as the engine's. Prints
// both frame times and their ratio (the goal, as for the render benchmark, is at most 1.5).
// Run: scripts/bench.sh stadium
#include "bench/render/support/DX8CallCounter.h"
#include "bench/render/support/FrameLoop.h"
#include "bench/render/support/RawD3D8Loops.h"
#include "libs/client/engines/scene/xni_render_pass.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tools/scenetool/BoxShape.h"
#include "tools/scenetool/SceneFiles.h"
#include "tools/scenetool/StadiumScene.h"
#include "tools/scenetool/StadiumSource.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
const unsigned int kWidth = 640;
const unsigned int kHeight = 480;
const unsigned int kFrames = 200;
// Handed to both the engine loop and the raw loop. A run cut short by it still counts as a result,
// and main adds a note to the output.
const double kCapSeconds = 55.0;
// BuildFigures puts eleven on a side and has two shirt colours, so 22 is the most it can take:
// figure 22 would give side 2 and read past the end of kShirts.
const unsigned int kFigures = 22;
// The match camera's place: high beside the halfway line, looking at the centre spot.
const NiPoint3 kEye(-50.0f, -5.0f, 22.0f);
const NiPoint3 kTarget(0.0f, 0.0f, 0.0f);

HWND OpenBenchWindow()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvStadiumBench";
    RegisterClassA(&kClass);
    RECT kRect = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    // Grows the rectangle by the frame and title bar, so that the client area, not the whole
    // window, comes out at 640 x 480.
    AdjustWindowRect(&kRect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hWindow = CreateWindowA("KvStadiumBench", "stadium benchmark", WS_OVERLAPPEDWINDOW, 0, 0,
                                 kRect.right - kRect.left, kRect.bottom - kRect.top, nullptr, nullptr,
                                 kClass.hInstance, nullptr);
    if (hWindow)
        ShowWindow(hWindow, SW_SHOW);
    return hWindow;
}

// The match camera's view volume (the camera wrapper's).
NiFrustum MatchFrustum()
{
    // The sides lie 0.25 off the axis at distance 1, about 14 degrees each way. main hands the
    // same frustum to the raw loop, so both loops look through the same volume.
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -0.25f;
    kFrustum.m_fRight = 0.25f;
    kFrustum.m_fTop = 0.25f;
    kFrustum.m_fBottom = -0.25f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 1000.0f;
    return kFrustum;
}

// Eleven a side over the pitch, in lines across it.
NiNode* BuildFigures()
{
    const NiColorA kShirts[2] = {NiColorA(0.8f, 0.1f, 0.1f, 1.0f), NiColorA(0.1f, 0.2f, 0.8f, 1.0f)};
    NiNode* pkFigures = new NiNode;
    pkFigures->SetName("figures");
    for (unsigned int i = 0; i < kFigures; ++i)
    {
        // Figure 13, for example, is side 1, slot 2: x = -25 + 10 = -15 and y = -(5 + 8) = -13.
        // Over the eleven slots x runs from -25 to 25, while the distance from the halfway line
        // cycles through 5, 9, 13 and 17.
        const unsigned int uiSide = i / 11, uiSlot = i % 11;
        const float fSign = uiSide ? -1.0f : 1.0f;
        const float fX = -25.0f + 5.0f * static_cast<float>(uiSlot);
        const float fY = fSign * (5.0f + 4.0f * static_cast<float>(uiSlot % 4));
        NiNode* pkFigure = new NiNode;
        pkFigure->SetTranslate(NiPoint3(fX, fY, 0.0f));
        const float afHeights[5] = {0.15f, 0.45f, 0.75f, 1.05f, 1.38f};
        // The boxes stack from the ground up. The upper two take the side's colour, and the
        // topmost is also a little smaller; the three below are light grey on both sides.
        for (int iBox = 0; iBox < 5; ++iBox)
            pkFigure->AttachChild(BuildBox("part", NiPoint3(0.0f, 0.0f, afHeights[iBox]),
                                           iBox == 4 ? 0.12f : 0.15f,
                                           iBox >= 3 ? kShirts[uiSide] : NiColorA(0.9f, 0.9f, 0.9f, 1.0f)));
        pkFigures->AttachChild(pkFigure);
    }
    return pkFigures;
}

// Every triangle below the object, in the camera's space (x along the view, y up, z right),
// appended to the mesh.
void CollectTriangles(NiAVObject* pkObject, const NiCamera& kCamera, GridScene::WorldMesh& kMesh)
{
    // Hidden objects are left out with everything below them, so that the raw loop is not charged
    // for triangles the engine does not draw. The null test lets the recursion pass child slots
    // straight in, empty or not.
    if (!pkObject || pkObject->GetAppCulled())
        return;
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            CollectTriangles(pkNode->GetAt(i), kCamera, kMesh);
        return;
    }
    // Leaves that are not built of triangles, or have no triangle data, add nothing to the mesh.
    NiTriBasedGeom* pkShape = NiDynamicCast<NiTriBasedGeom>(pkObject);
    if (!pkShape || !pkShape->GetTriData())
        return;
    const NiTransform& kWorld = pkShape->GetWorldTransform();
    const unsigned short usTriangles = pkShape->GetTriData()->GetActiveTriangleCount();
    for (unsigned short t = 0; t < usTriangles; ++t)
    {
        // Starts as null pointers, so a triangle whose corners are not all filled in is skipped
        // whole and the mesh keeps three indices to a triangle.
        NiPoint3* apkCorner[3] = {};
        pkShape->GetModelTriangle(t, apkCorner[0], apkCorner[1], apkCorner[2]);
        if (!apkCorner[0] || !apkCorner[1] || !apkCorner[2])
            continue;
        for (NiPoint3* pkCorner : apkCorner)
        {
            // Model to world: scale first, then rotate, then translate. It relies on world
            // transforms already brought up to date by Update on the scene.
            const NiPoint3 kPoint = kWorld.m_Rotate * (*pkCorner * kWorld.m_fScale) + kWorld.m_Translate;
            const NiPoint3 kFromEye = kPoint - kCamera.GetWorldTranslate();
            // The index must be taken before the position is appended: with 9 floats stored, the
            // new corner is vertex 9 / 3 = 3. Corners are not shared between triangles, so the
            // indices simply run 0, 1, 2 and on, also across calls that append to the same mesh.
            kMesh.m_kIndices.push_back(static_cast<unsigned int>(kMesh.m_kPositions.size() / 3));
            // The dot products with the camera's axes replace a view matrix: a point 10 ahead, 2
            // up and 3 to the right of the eye is stored as (10, 2, 3).
            kMesh.m_kPositions.insert(kMesh.m_kPositions.end(),
                                      {kFromEye.Dot(kCamera.GetWorldDirection()),
                                       kFromEye.Dot(kCamera.GetWorldUpVector()),
                                       kFromEye.Dot(kCamera.GetWorldRightVector())});
        }
    }
}

// What the engine's run leaves for main. m_kText holds the driver's description when m_bOk is true
// and the renderer's error when it is false; m_kMesh carries the same triangles on to the raw
// loop.
struct StadiumRun
{
    bool m_bOk = false;
    std::string m_kText;
    FrameRun m_kRun;
    GridScene::WorldMesh m_kMesh;
};

// Makes the renderer, builds the scene, collects its triangles and then times the frames, so the
// collecting is not part of the measured time. The renderer is released on return, which lets main
// close the platform straight afterwards.
StadiumRun DrawStadium(HWND hWindow, const StadiumSource& kSource)
{
    StadiumRun kResult;
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = hWindow;
    kParams.m_pvFocusWindow = hWindow;
    kParams.m_uiPresentInterval = 0;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    if (!spRenderer)
    {
        kResult.m_kText = NiRenderer::GetLastErrorString();
        return kResult;
    }
    spRenderer->SetAccumulator(new NiAlphaAccumulator);
    {
        NiPointer<NiNode> spScene = new NiNode;
        spScene->AttachChild(BuildStadiumScene(kSource));
        spScene->AttachChild(BuildFigures());
        // Owns the sky objects for the whole scope; the two plain pointers below only borrow from
        // it. They are found by position, the node first and the camera second, and a cast to the
        // wrong type gives null.
        std::vector<NiPointer<NiObject>> kSky;
        BuildSkyScene(kSource, kSky);
        NiNode* pkSky = NiDynamicCast<NiNode>(static_cast<NiObject*>(kSky[0]));
        NiCamera* pkSkyCamera = NiDynamicCast<NiCamera>(static_cast<NiObject*>(kSky[1]));

        NiPointer<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(MatchFrustum());
        spCamera->SetTranslate(kEye);
        // Brings the eye's place into the world transform before the camera is aimed. The second
        // Update does the same for the new rotation, which the sky camera and CollectTriangles
        // read from the world data.
        spCamera->Update(0.0f);
        spCamera->LookAtWorldPoint(kTarget, NiPoint3(0.0f, 0.0f, 1.0f));
        spCamera->Update(0.0f);
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(spScene);
        // Once is enough, as nothing in the scene moves during the loop. It has to come before
        // CollectTriangles, which reads the world transforms.
        spScene->Update(0.0f);
        spScene->RefreshPropertyState();
        spScene->RefreshEffectState();
        if (pkSky && pkSkyCamera)
        {
            // Drawn under everything, as the match scene sets its sky.
            NiZBufferProperty* pkNoDepth = new NiZBufferProperty;
            pkNoDepth->SetZBufferTest(false);
            // With no depth written, the buffer stays as cleared, and the scene covers the sky
            // however near the sky's own geometry lies.
            pkNoDepth->SetZBufferWrite(false);
            pkNoDepth->SetTestFunction(NiProperty::TEST_LESSEQUAL);
            // The old property goes first so that the new one is the only one of its type on the
            // node. Both steps must precede RefreshPropertyState, which passes the change on to
            // the shapes below.
            pkSky->RemovePropertyByType(NiProperty::ZBUFFER);
            pkSky->AddProperty(pkNoDepth);
            pkSkyCamera->SetRenderer(spRenderer);
            // Only the rotation is copied, not the place: the sky turns with the view but does not
            // shift as the eye moves.
            pkSkyCamera->SetRotate(spCamera->GetWorldRotate());
            pkSky->Update(0.0f);
            pkSky->RefreshPropertyState();
            pkSky->RefreshEffectState();
            // The sky is collected through its own camera and ahead of the scene, in the order in
            // which the engine's frame draws them.
            CollectTriangles(pkSky, *pkSkyCamera, kResult.m_kMesh);
        }
        CollectTriangles(spScene, *spCamera, kResult.m_kMesh);
        kResult.m_kRun =
            RunFrames(kFrames, kCapSeconds,
                      [&]
                      {
                          // The only clear in the frame; the sky and the scene are both drawn on
                          // top of it.
                          spCamera->ClearViewport(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
                          if (pkSkyCamera)
                          {
                              pkSkyCamera->SetRotate(spCamera->GetWorldRotate());
                              pkSkyCamera->UpdateDownward(-1.0f, false);
                              pkSkyCamera->Render();
                          }
                          {
                              xni_render_pass kPass(spCamera);
                              kPass.draw(spScene);
                              kPass.end();
                          }
                          spCamera->DisplayFrame();
                      });
        // The cameras let go of the renderer and the scene before either is destroyed.
        if (pkSkyCamera)
            pkSkyCamera->SetRenderer(nullptr);
        spCamera->SetScene(nullptr);
        spCamera->SetRenderer(nullptr);
        kResult.m_kText = spRenderer->GetDriverDescription();
        kResult.m_bOk = true;
    }
    spRenderer->SetAccumulator(nullptr);
    return kResult;
}
} // namespace

int main()
{
    NiEngineStartup();
    NiAnimationStartup();
    NiPropertyState::CreateDefaultProperties();
    const std::string kData = KV_DATA_SOURCE_DIR;
    std::string kText, kError;
    StadiumSource kSource;
    // Stops at the first failure. ReadSourceFile does not fill kError, so when stadium.txt cannot
    // be read the message ends without a reason.
    if (!ReadSourceFile(kData + "/stadium/stadium.txt", kText) ||
        !kSource.ReadField(kData + "/match/FieldDb.ini", kError) ||
        !kSource.Parse("stadium.txt", kText, kError))
    {
        std::printf("stadium benchmark: cannot read our stadium's sources %s\n", kError.c_str());
        return 1;
    }
    HWND hWindow = OpenBenchWindow();
    if (!hWindow)
    {
        std::printf("stadium benchmark: no window\n");
        return 1;
    }
    DeviceCallCounts kCounts;
    // The counts are not printed here; the counter is installed for LastDeviceSetup, which the raw
    // loop needs to match the engine's device. It must be in place before the renderer creates
    // that device.
    DX8CallCounter::Install(kCounts);
    const StadiumRun kEngine = DrawStadium(hWindow, kSource);
    NiDX8Platform::Close();
    DX8CallCounter::Remove();
    const DX8CallCounter::DeviceSetup kSetup = DX8CallCounter::LastDeviceSetup();
    RawD3D8Loops::Result kOneBuffer;
    // Without an engine run there is no mesh to draw. The window is destroyed only after this
    // loop.
    if (kEngine.m_bOk)
        kOneBuffer = RawD3D8Loops::OneBuffer(kSetup, kEngine.m_kMesh, MatchFrustum(), kFrames, kCapSeconds);
    DestroyWindow(hWindow);

    if (!kEngine.m_bOk)
    {
        std::printf("stadium benchmark: the Direct3D 8 renderer could not be made: %s\n",
                    kEngine.m_kText.c_str());
        return 1;
    }
    const unsigned int uiTriangles = static_cast<unsigned int>(kEngine.m_kMesh.m_kIndices.size() / 3);
    std::printf("scene: our stadium with its sky and %u stand-in figures, %u triangles, %u x %u windowed\n",
                kFigures, uiTriangles, kWidth, kHeight);
    std::printf("Direct3D 8 renderer: %s\n", kEngine.m_kText.c_str());
    std::printf("each loop: one warm-up frame, then %u timed frames\n", kFrames);
    std::printf("%-26s %8.2f fps %8.2f ms/frame\n", "engine, match frame", kEngine.m_kRun.FramesPerSecond(),
                kEngine.m_kRun.MillisecondsPerFrame());
    if (!kOneBuffer.m_bOk)
    {
        std::printf("raw one buffer could not run: %s\n", kOneBuffer.m_kError.c_str());
        return 1;
    }
    std::printf("%-26s %8.2f fps %8.2f ms/frame\n", "raw: one buffer", kOneBuffer.m_kRun.FramesPerSecond(),
                kOneBuffer.m_kRun.MillisecondsPerFrame());
    // For example, 9 ms against 6 ms gives 1.50 and meets the goal. The test uses the unrounded
    // value, so 1.504 also prints as 1.50 but is not met.
    const double dRatio = kEngine.m_kRun.MillisecondsPerFrame() / kOneBuffer.m_kRun.MillisecondsPerFrame();
    std::printf("engine frame time / one-buffer frame time: %.2f (goal <= 1.5: %s)\n", dRatio,
                dRatio <= 1.5 ? "met" : "not met");
    if (kEngine.m_kRun.m_bCut || kOneBuffer.m_kRun.m_bCut)
        std::printf("note: a loop stopped at the time cap of %.0f s\n", kCapSeconds);
    // Success means that both loops ran; a missed goal or a loop cut short does not change the
    // exit code.
    return 0;
}
