// Draws a generated scene of 2,000 objects (200,000 triangles, three shared materials) at 640 x 480
// in a window, 200 frames on each renderer, Direct3D 8 and Direct3D 7, and prints frames per
// second with the device calls per frame (draws, state changes, transforms), counted by
// pass-through device faces. Two raw Direct3D 8 loops on a device set up as the engine's show
// the engine's overhead: one that only clears and presents, and one that draws the same
// triangles from one vertex buffer in one indexed call; the engine's frame time is given as a multiple
// of the one-buffer loop's (the goal is at most 1.5). Each renderer takes the device the game
// would take windowed. A loop that passes 55 s stops early and the output says so, keeping the
// run within about three minutes on a software rasteriser.
// Run: scripts/bench.sh render
#include "bench/render/support/DX7CallCounter.h"
#include "bench/render/support/DX8CallCounter.h"
#include "bench/render/support/FrameLoop.h"
#include "bench/render/support/GridScene.h"
#include "bench/render/support/RawD3D8Loops.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
const unsigned int kWidth = 640;
const unsigned int kHeight = 480;
const unsigned int kFrames = 200;
// Keeps the whole run within about three minutes on a slow software rasteriser.
const double kCapSeconds = 55.0;

struct EngineRun
{
    bool m_bOk = false;
    std::string m_kText; // the driver's description, or why the renderer could not be made
    FrameRun m_kRun;
    DeviceCallCounts m_kCounts;
};

HWND OpenBenchWindow()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvRenderBench";
    RegisterClassA(&kClass);
    RECT kRect = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    AdjustWindowRect(&kRect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hWindow = CreateWindowA("KvRenderBench", "render benchmark", WS_OVERLAPPEDWINDOW, 0, 0,
                                 kRect.right - kRect.left, kRect.bottom - kRect.top, nullptr, nullptr,
                                 kClass.hInstance, nullptr);
    if (hWindow)
        ShowWindow(hWindow, SW_SHOW);
    return hWindow;
}

// The scene, made anew for each renderer, drawn as an application's idle loop does.
void DrawScene(NiRenderer* pkRenderer, EngineRun& kResult)
{
    NiPointer<NiNode> spScene = GridScene::Build();
    NiPointer<NiCamera> spCamera = new NiCamera();
    spCamera->SetViewFrustum(GridScene::Frustum());
    spCamera->Update(0.0f);
    spCamera->SetRenderer(pkRenderer);
    spCamera->SetScene(spScene);
    kResult.m_kRun = RunFrames(
        kFrames, kCapSeconds,
        [&]
        {
            spCamera->ClearViewport(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
            spCamera->Render();
            spCamera->DisplayFrame();
        },
        [&] { kResult.m_kCounts = DeviceCallCounts(); });
    spCamera->SetScene(nullptr);
    spCamera->SetRenderer(nullptr);
    kResult.m_bOk = true;
}

std::string Describe(NiRenderer* pkRenderer)
{
    char acText[256];
    std::snprintf(acText, sizeof(acText), "%s, %u x %u", pkRenderer->GetDriverDescription(),
                  pkRenderer->GetScreenWidth(), pkRenderer->GetScreenHeight());
    return acText;
}

EngineRun RunDirect3D8(HWND hWindow)
{
    EngineRun kResult;
    DX8CallCounter::Install(kResult.m_kCounts);
    {
        NiDX8Renderer::CreateParams kParams;
        kParams.m_pvDeviceWindow = hWindow;
        kParams.m_pvFocusWindow = hWindow;
        kParams.m_uiPresentInterval = 0;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        if (spRenderer)
        {
            kResult.m_kText = Describe(spRenderer);
            DrawScene(spRenderer, kResult);
        }
        else
        {
            kResult.m_kText = NiRenderer::GetLastErrorString();
        }
    }
    NiDX8Platform::Close();
    DX8CallCounter::Remove();
    return kResult;
}

EngineRun RunDirect3D7(HWND hWindow)
{
    EngineRun kResult;
    DX7CallCounter::Install(kResult.m_kCounts);
    {
        NiDX7RendererPtr spRenderer = NiDX7Renderer::Create(
            false, 0, 0, NiDX7Renderer::CREATE_ZBUFFER_SHALLOW, hWindow, nullptr, nullptr);
        if (spRenderer)
        {
            kResult.m_kText = Describe(spRenderer);
            DrawScene(spRenderer, kResult);
        }
        else
        {
            kResult.m_kText = NiRenderer::GetLastErrorString();
        }
    }
    NiDX7DeviceList::Free();
    DX7CallCounter::Remove();
    return kResult;
}

void PrintCut(const char* pcName, const FrameRun& kRun)
{
    if (kRun.m_bCut)
        std::printf("note: %s stopped after %u frames (time cap %.0f s)\n", pcName, kRun.m_uiFrames,
                    kCapSeconds);
}

void PrintEngine(const char* pcName, const EngineRun& kRun)
{
    if (!kRun.m_bOk)
    {
        std::printf("%-22s could not run: %s\n", pcName, kRun.m_kText.c_str());
        return;
    }
    const double dFrames = kRun.m_kRun.m_uiFrames;
    const DeviceCallCounts& kCounts = kRun.m_kCounts;
    std::printf("%-22s %8.2f %10.1f %9.2f %8.0f %8.0f %11.0f\n", pcName, kRun.m_kRun.FramesPerSecond(),
                kRun.m_kRun.MillisecondsPerFrame(),
                GridScene::kTriangles * kRun.m_kRun.FramesPerSecond() / 1e6, kCounts.m_ullDraws / dFrames,
                kCounts.StateChanges() / dFrames, kCounts.m_ullTransforms / dFrames);
}

void PrintRaw(const char* pcName, const RawD3D8Loops::Result& kRaw, unsigned int uiTriangles)
{
    if (!kRaw.m_bOk)
    {
        std::printf("%-22s could not run: %s\n", pcName, kRaw.m_kError.c_str());
        return;
    }
    std::printf("%-22s %8.2f %10.1f %9.2f %8s %8s %11s\n", pcName, kRaw.m_kRun.FramesPerSecond(),
                kRaw.m_kRun.MillisecondsPerFrame(), uiTriangles * kRaw.m_kRun.FramesPerSecond() / 1e6, "-",
                "-", "-");
}

void PrintStateDetail(const char* pcName, const EngineRun& kRun)
{
    if (!kRun.m_bOk)
        return;
    const double dFrames = kRun.m_kRun.m_uiFrames;
    const DeviceCallCounts& kCounts = kRun.m_kCounts;
    std::printf(
        "%s state changes per frame: %.0f render states, %.0f texture stages and textures, %.0f materials, "
        "%.0f lights, %.0f vertex formats and streams\n",
        pcName, kCounts.m_ullRenderStates / dFrames, kCounts.m_ullTextureStates / dFrames,
        kCounts.m_ullMaterials / dFrames, kCounts.m_ullLights / dFrames, kCounts.m_ullStreams / dFrames);
}

void PrintRatio(const char* pcName, const EngineRun& kEngine, const RawD3D8Loops::Result& kOneBuffer)
{
    if (!kEngine.m_bOk || !kOneBuffer.m_bOk || kOneBuffer.m_kRun.MillisecondsPerFrame() <= 0.0)
        return;
    const double dRatio = kEngine.m_kRun.MillisecondsPerFrame() / kOneBuffer.m_kRun.MillisecondsPerFrame();
    std::printf("%s frame time / one-buffer frame time: %.2f (goal <= 1.5: %s)\n", pcName, dRatio,
                dRatio <= 1.5 ? "met" : "not met");
}
} // namespace

int main()
{
    NiEngineStartup();
    NiPropertyState::CreateDefaultProperties();
    HWND hWindow = OpenBenchWindow();
    if (!hWindow)
    {
        std::printf("render benchmark: no window\n");
        return 1;
    }
    std::printf("scene: %u objects of %u triangles (%u triangles), %u shared materials, %u x %u windowed\n",
                GridScene::kObjects, GridScene::kTrianglesPerObject, GridScene::kTriangles,
                GridScene::kMaterials, kWidth, kHeight);
    std::printf("each loop: one warm-up frame, then %u timed frames\n", kFrames);
    std::fflush(stdout);

    const EngineRun kDX8 = RunDirect3D8(hWindow);
    const DX8CallCounter::DeviceSetup kSetup = DX8CallCounter::LastDeviceSetup();
    const RawD3D8Loops::Result kBare = RawD3D8Loops::ClearAndPresent(kSetup, kFrames, kCapSeconds);
    const RawD3D8Loops::Result kOneBuffer = RawD3D8Loops::OneBuffer(
        kSetup, GridScene::BuildWorldMesh(), GridScene::Frustum(), kFrames, kCapSeconds);
    const EngineRun kDX7 = RunDirect3D7(hWindow);
    DestroyWindow(hWindow);

    if (kDX8.m_bOk)
        std::printf("Direct3D 8 renderer: %s\n", kDX8.m_kText.c_str());
    if (kDX7.m_bOk)
        std::printf("Direct3D 7 renderer: %s\n", kDX7.m_kText.c_str());
    std::printf("%-22s %8s %10s %9s %8s %8s %11s\n", "", "fps", "ms/frame", "Mtri/s", "draws", "states",
                "transforms");
    PrintEngine("engine, Direct3D 8", kDX8);
    PrintEngine("engine, Direct3D 7", kDX7);
    PrintRaw("raw: clear + present", kBare, 0);
    PrintRaw("raw: one buffer", kOneBuffer, GridScene::kTriangles);
    std::printf("(draws, states and transforms: device calls per frame)\n");
    PrintStateDetail("Direct3D 8", kDX8);
    PrintStateDetail("Direct3D 7", kDX7);
    PrintRatio("engine, Direct3D 8", kDX8, kOneBuffer);
    PrintRatio("engine, Direct3D 7", kDX7, kOneBuffer);
    PrintCut("engine, Direct3D 8", kDX8.m_kRun);
    PrintCut("engine, Direct3D 7", kDX7.m_kRun);
    PrintCut("raw: clear + present", kBare.m_kRun);
    PrintCut("raw: one buffer", kOneBuffer.m_kRun);
    return kDX8.m_bOk && kDX7.m_bOk && kBare.m_bOk && kOneBuffer.m_bOk ? 0 : 1;
}
