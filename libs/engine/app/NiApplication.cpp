/*
 * Runs a windowed application: it creates camera, renderer and scene, pumps the message queue,
 * draws a frame when one is due, and turns window messages into calls of the On methods.
 * Initialize comes before the loop and Terminate undoes it. MessageLoop repeats ProcessMessages,
 * which empties the queue and then calls OnIdle; OnIdle asks MeasureTime whether a frame is due,
 * and if not, the time left in m_fIdleWait tells ProcessMessages how long to sleep. HandleMessage
 * finds its target through ms_pkApplication, so one application at a time receives messages.
 */
#include "libs/engine/app/NiApplication.h"

#include "libs/engine/app/NiAppClock.h"
#include "libs/engine/app/NiAppMessages.h"
#include "libs/engine/app/NiCommandLineOptions.h"
#include "libs/engine/app/NiFrameRate.h"
#include "libs/engine/app/NiKeyboardState.h"
#include "libs/engine/app/NiRendererCreation.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <cstdio>

using namespace NiAppMessages;

// Set by the constructor and cleared by the destructor; while it is null, MessageLoop ends and
// HandleMessage answers false.
NiApplication* NiApplication::ms_pkApplication = nullptr;
// Stays null until SetCommandLine gets a text that is not empty. It is static, yet the destructor
// of an application deletes it.
NiCommandLineOptions* NiApplication::ms_pkCommandLine = nullptr;
void* NiApplication::ms_pvInstance = nullptr;

namespace
{
const char* const kRendererFailureCaption = "Renderer Creation Failure";

// Together with HighWord this unpacks two 16-bit values: 0x01E00280 gives 0x280 = 640 here and
// 0x1E0 = 480 there, a size of 640 by 480.
unsigned int LowWord(intptr_t iValue)
{
    return static_cast<unsigned int>(iValue) & 0xFFFF;
}

unsigned int HighWord(intptr_t iValue)
{
    return (static_cast<unsigned int>(iValue) >> 16) & 0xFFFF;
}

// The hooks' flags: the key or mouse flags below, the modifier word (sign-extended) above.
unsigned int HookFlags(unsigned int uiFlags, unsigned short usModifiers)
{
    // Flags 0x0004 with modifiers 0x0002 give 0x00020004.
    const int iModifiers = static_cast<short>(usModifiers);
    return (uiFlags & 0xFFFF) | (static_cast<unsigned int>(iModifiers) << 16);
}

// Control characters reach OnChar as key codes; others as they are.
unsigned int CharacterOf(uintptr_t uiWParam)
{
    const unsigned int uiCharacter = static_cast<unsigned int>(uiWParam) & 0xFF;
    // Tab (9) and Enter (13) fall below 32, and 127 is Delete; a letter such as 'A' (65) is
    // returned unchanged.
    if (uiCharacter < 32 || uiCharacter == 127)
        return NiKeyboardState::MapKey(static_cast<unsigned int>(uiWParam));
    return uiCharacter;
}
} // namespace

// A nonzero iBitsPerPixel selects fullscreen, 0 a window. Some starting values carry meaning:
// m_fLastTime at -1 tells MeasureTime that the clock has not been read yet, m_iMetricsCountdown at
// 1 lets the very first UpdateMetrics call show its text, and m_fMinFramePeriod at 0.01 caps
// drawing at 100 frames a second.
NiApplication::NiApplication(const char* pcTitle, int iWidth, int iHeight, unsigned int uiMenuId,
                             unsigned int uiPaneCount, int iBitsPerPixel, int iDepthBits)
    : m_pkWindowDesc(new NiWindowDescription(pcTitle, iWidth, iHeight, uiPaneCount))
    , m_uiMenuId(uiMenuId)
    , m_pkKeyboard(new NiKeyboardState(NiAppPlatform::IsCapsLockOn()))
    , m_pkMouse(new NiMouseButtonState)
    , m_eType(RENDERER_DX8)
    , m_bFullscreen(iBitsPerPixel != 0)
    , m_bHardwareDevice(true)
    , m_bStencil(false)
    , m_bMultitexture(true)
    , m_bShowDeviceDialog(false)
    , m_iBitsPerPixel(iBitsPerPixel)
    , m_iDepthBits(iDepthBits)
    , m_kBackgroundColor(0.5f, 0.5f, 0.5f)
    , m_pkFrameRate(nullptr)
    , m_bShowFrameRate(false)
    , m_iMetricsInterval(30)
    , m_iMetricsCountdown(1)
    , m_fCurrentTime(0.0f)
    , m_fLastTime(-1.0f)
    , m_fFrameDelta(0.0f)
    , m_fAccumTime(0.0f)
    , m_iFrameCount(0)
    , m_fFramesPerSecond(0.0f)
    , m_fLastMetricsTime(0.0f)
    , m_iLastMetricsFrames(0)
    , m_fMinFramePeriod(0.01f)
    , m_fLastFrameTime(0.0f)
    , m_fIdleWait(0.0f)
{
    // Textures read image files through the converter with the file readers.
    NiImageConverter::SetCurrent(new NiExtendedImageConverter);
    // An application constructed later takes over this pointer, and with it the messages.
    ms_pkApplication = this;
}

NiApplication::~NiApplication()
{
    // Replaces the converter that the constructor installed with a plain one.
    NiImageConverter::SetCurrent(new NiImageConverter);
    delete ms_pkCommandLine;
    ms_pkCommandLine = nullptr;
    delete m_pkKeyboard;
    m_pkKeyboard = nullptr;
    // The key table belongs to the class, not to the keyboard object deleted above, so it needs
    // its own release.
    NiKeyboardState::FreeKeyTable();
    delete m_pkMouse;
    m_pkMouse = nullptr;
    delete m_pkWindowDesc;
    m_pkWindowDesc = nullptr;
    delete m_pkFrameRate;
    m_pkFrameRate = nullptr;
    // Cleared only if it still points here, so that destroying an older application does not
    // unregister a newer one.
    if (ms_pkApplication == this)
        ms_pkApplication = nullptr;
    // Already empty after Terminate; this covers an application that is destroyed without it.
    m_spRenderer = nullptr;
    m_spCamera = nullptr;
    m_spScene = nullptr;
}

// A null or empty text leaves the earlier options in place; any other text replaces them.
void NiApplication::SetCommandLine(const char* pcText)
{
    if (!pcText || !*pcText)
        return;
    delete ms_pkCommandLine;
    ms_pkCommandLine = new NiCommandLineOptions(pcText);
}

// Must run before Initialize, because CreateRendererForType reads the type and the fullscreen flag
// set here. If several renderer switches are given, dx7 wins over dx8 and dx8 over opengl; with
// none, the type stays as it was.
void NiApplication::ApplyCommandLineSwitches()
{
    if (!ms_pkCommandLine)
        return;
    if (ms_pkCommandLine->FindOption("full"))
    {
        m_bFullscreen = true;
        m_bShowDeviceDialog = false;
    }
    // Accepted and left without effect.
    ms_pkCommandLine->FindOption("refrast");
    if (ms_pkCommandLine->FindOption("dx7"))
        m_eType = RENDERER_DX7;
    else if (ms_pkCommandLine->FindOption("dx8"))
        m_eType = RENDERER_DX8;
    else if (ms_pkCommandLine->FindOption("opengl"))
        m_eType = RENDERER_OPENGL;
}

// Without an application the class is registered with menu id 0.
bool NiApplication::RegisterWindowClass()
{
    return NiAppPlatform::RegisterWindowClass(ms_pvInstance,
                                              ms_pkApplication ? ms_pkApplication->m_uiMenuId : 0);
}

// The pointer is tested on each round, since a handler may have destroyed the application. The
// exit code is that of the quit message, or 0 if the loop ends without one.
int NiApplication::MessageLoop()
{
    int iExitCode = 0;
    while (ms_pkApplication && ms_pkApplication->ProcessMessages(iExitCode))
    {
    }
    return iExitCode;
}

// Posts the message instead of acting at once, so messages already queued are handled first. When
// HandleMessage gets it, it posts the quit message that ends MessageLoop.
void NiApplication::QuitApplication()
{
    NiAppMessage kMessage;
    kMessage.m_pvWindow = m_pkWindowDesc->m_pvMainWindow;
    kMessage.m_uiMessage = kDestroy;
    NiAppPlatform::PostWindowMessage(kMessage);
}

void NiApplication::HideCursor()
{
    NiAppPlatform::HideCursor();
}

// Before Initialize there is no display yet, so only the flag is stored and Initialize attaches
// the display later. Comparing with the old flag keeps a repeated call from attaching or detaching
// twice.
void NiApplication::ShowFrameRate(bool bShow)
{
    if (m_pkFrameRate && bShow != m_bShowFrameRate)
    {
        if (bShow)
            m_pkFrameRate->AttachToCamera(m_spCamera);
        else
            m_pkFrameRate->DetachFromCamera(m_spCamera);
    }
    m_bShowFrameRate = bShow;
}

bool NiApplication::Initialize()
{
    // The order matters to the creators: camera, renderer, then scene, so CreateScene can already
    // use the renderer. The first failure skips the rest.
    if (!CreateCamera() || !CreateRendererForType() || !CreateScene())
        return false;

    // The camera and the scene are tested because a creator may answer true without having made
    // one.
    if (m_spCamera)
    {
        m_spCamera->SetRenderer(m_spRenderer);
        m_spCamera->SetScene(m_spScene);
    }
    if (m_spScene)
    {
        m_spScene->Update(0.0f, true);
        m_spScene->RefreshPropertyState();
        m_spScene->RefreshEffectState();
    }
    if (m_spCamera)
        m_spCamera->Update(0.0f, true);

    // Made last, as the display attaches to the camera created above. The flag may have been set
    // by an earlier ShowFrameRate call.
    m_pkFrameRate = new NiFrameRate;
    m_pkFrameRate->SetColor(NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    m_pkFrameRate->Init(true);
    if (m_bShowFrameRate)
        m_pkFrameRate->AttachToCamera(m_spCamera);
    return true;
}

void NiApplication::Terminate()
{
    // The display is shut down first, while the camera and the renderer still exist. Setting the
    // pointer to null keeps the destructor from deleting it again.
    if (m_pkFrameRate)
    {
        m_pkFrameRate->Shutdown();
        delete m_pkFrameRate;
        m_pkFrameRate = nullptr;
    }
    // Cuts the camera's links first, so anyone still holding the camera is left without this scene
    // and renderer.
    if (m_spCamera)
    {
        m_spCamera->SetScene(nullptr);
        m_spCamera->SetRenderer(nullptr);
    }
    m_spScene = nullptr;
    m_spCamera = nullptr;
    // This reference to the renderer is dropped last, after those to the scene and camera that
    // were used with it.
    m_spRenderer = nullptr;
}

bool NiApplication::OnCommand(unsigned int, unsigned int, void*)
{
    return false;
}

bool NiApplication::OnPaint(void*)
{
    return false;
}

bool NiApplication::OnEraseBackground(void*)
{
    return false;
}

// HandleMessage turns true into result 0 and false into -1, with which Windows gives up creating
// the window.
bool NiApplication::OnCreate(void*)
{
    return true;
}

// Lays out the client area after a size change: the status bar is resized first, then the render
// window gets the space above it. The sizes stored at the end are those that CreateRendererForType
// passes on.
bool NiApplication::OnSize(int iWidth, int iHeight, unsigned int uiSizeType, int)
{
    NiWindowDescription& kDesc = *m_pkWindowDesc;
    kDesc.m_iMainWidth = iWidth;
    kDesc.m_iMainHeight = iHeight;

    // A bar is used only if there is at least one pane, so uiPanes below is at least 1 and the
    // index uiPanes - 1 stays in range.
    void* pvBar = (kDesc.m_uiPaneCount && kDesc.m_bStatusBarCreated) ? kDesc.m_ppvStatusBars[0] : nullptr;
    int iClientWidth = 0;
    int iClientHeight = 0;
    NiAppPlatform::GetClientSize(kDesc.m_pvMainWindow, iClientWidth, iClientHeight);
    if (pvBar)
    {
        NiAppPlatform::SizeStatusBar(pvBar, uiSizeType, iWidth, iHeight);
        int aiEdges[32];
        // The edge array has 32 places, so panes beyond that get no edge.
        const unsigned int uiPanes = kDesc.m_uiPaneCount < 32 ? kDesc.m_uiPaneCount : 32;
        // Right edges at equal steps: 3 panes in a client width of 640 end at 213, 426 and 640.
        for (unsigned int ui = 0; ui < uiPanes; ++ui)
            aiEdges[ui] = static_cast<int>((ui + 1) * static_cast<unsigned int>(iClientWidth) / uiPanes);
        aiEdges[uiPanes - 1] = iClientWidth;
        NiAppPlatform::SetStatusBarParts(pvBar, aiEdges, uiPanes);
        NiAppPlatform::RepaintWindow(pvBar);
    }
    if (kDesc.m_pvRenderWindow)
    {
        int iBarHeight = 0;
        if (pvBar)
        {
            int iLeft, iTop, iRight, iBottom;
            // Measured after SizeStatusBar, so the height is the one the bar has now.
            NiAppPlatform::GetWindowRectangle(pvBar, iLeft, iTop, iRight, iBottom);
            iBarHeight = iBottom - iTop;
        }
        // With a client height of 480 and a bar 20 high, the render window becomes 460 high.
        NiAppPlatform::MoveAppWindow(kDesc.m_pvRenderWindow, 0, 0, iClientWidth, iClientHeight - iBarHeight,
                                     false);
        if (pvBar)
            NiAppPlatform::RepaintWindow(pvBar);
        int iLeft, iTop, iRight, iBottom;
        // The stored size is read back from the window as outer size, not taken from the values
        // requested above.
        NiAppPlatform::GetWindowRectangle(kDesc.m_pvRenderWindow, iLeft, iTop, iRight, iBottom);
        kDesc.m_iRenderWidth = iRight - iLeft;
        kDesc.m_iRenderHeight = iBottom - iTop;
    }
    return true;
}

bool NiApplication::OnDestroy(int, int)
{
    return false;
}

bool NiApplication::OnMove(int, int, int)
{
    return false;
}

unsigned short NiApplication::KeyModifiers(const NiAppMessage&)
{
    return 0;
}

bool NiApplication::OnSysChar(unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnSysKeyDown(unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnSysKeyUp(unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnChar(unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnKeyDown(unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnKeyUp(unsigned int, unsigned int)
{
    return false;
}

unsigned short NiApplication::MouseModifiers(const NiAppMessage&)
{
    return 0;
}

bool NiApplication::OnMouseButtonDown(int, int, unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnMouseButtonUp(int, int, unsigned int, unsigned int)
{
    return false;
}

bool NiApplication::OnMouseMove(int, int, unsigned int)
{
    return false;
}

bool NiApplication::OnOtherMessage(const NiAppMessage&)
{
    return false;
}

// Handles all waiting messages before one idle step. Returns false only for the quit message,
// whose wParam becomes the exit code; iExitCode is otherwise untouched.
bool NiApplication::ProcessMessages(int& iExitCode)
{
    NiAppMessage kMessage;
    while (NiAppPlatform::PeekAppMessage(kMessage))
    {
        if (kMessage.m_uiMessage == kQuit)
        {
            iExitCode = static_cast<int>(kMessage.m_uiWParam);
            return false;
        }
        NiAppPlatform::DispatchAppMessage(kMessage);
    }

    // Reset first, so an idle step that never reaches MeasureTime does not sleep on an old value.
    m_fIdleWait = 0.0f;
    if (ms_pkApplication)
        ms_pkApplication->OnIdle();
    // A capped frame rate gives the processor up until the next frame is due (or a message
    // comes) instead of turning the loop round and round.
    if (m_fIdleWait > 0.0f)
    {
        // The cast drops the fraction and the 1 rounds up: 0.0065 s gives 6 + 1 = 7 ms. Without it
        // a rest below 1 ms would become a wait of 0 and the loop would spin.
        const unsigned int uiMs = static_cast<unsigned int>(m_fIdleWait * 1000.0f) + 1;
        NiAppPlatform::WaitForMessage(uiMs);
    }
    return true;
}

// Draws one frame if one is due. A call that comes too early returns before anything is sampled,
// drawn or counted.
void NiApplication::OnIdle()
{
    if (!MeasureTime())
        return;
    if (m_bShowFrameRate && m_pkFrameRate)
    {
        // Sampled before rendering, so this frame already shows the updated display.
        m_pkFrameRate->TakeSample();
        m_pkFrameRate->UpdateDisplay();
    }
    if (m_spCamera)
    {
        // The buffers are cleared before drawing, and the picture is shown only once it is
        // complete.
        m_spCamera->ClearViewport(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
        m_spCamera->Render();
        m_spCamera->DisplayFrame();
    }
    if (m_pkWindowDesc->m_bStatusBarCreated && m_pkWindowDesc->m_uiPaneCount)
        UpdateMetrics();
    // Counted after UpdateMetrics, which therefore sees only the frames finished before this one.
    ++m_iFrameCount;
}

// Starts with an empty root node, so Initialize has a scene to update and hand to the camera.
bool NiApplication::CreateScene()
{
    m_spScene = new NiNode;
    return true;
}

bool NiApplication::CreateCamera()
{
    m_spCamera = new NiCamera;
    NiFrustum kFrustum;
    // The view is 0.5 wide and 0.375 high, a ratio of 4 to 3.
    kFrustum.m_fLeft = -0.25f;
    kFrustum.m_fRight = 0.25f;
    kFrustum.m_fTop = 0.1875f;
    kFrustum.m_fBottom = -0.1875f;
    kFrustum.m_fFar = 1000.0f;
    // The near plane is a ten-thousandth of the far distance but at least 1: here 1000 / 10000 =
    // 0.1, so 1 is used; a far distance of 20000 would give 2.
    kFrustum.m_fNear = kFrustum.m_fFar / 10000.0f > 1.0f ? kFrustum.m_fFar / 10000.0f : 1.0f;
    m_spCamera->SetViewFrustum(kFrustum);
    m_spCamera->InvalidateScreenPolygons();
    NiFloatRect kPort;
    // The port spans 0 to 1 both ways, with top above bottom, and so covers the whole target.
    kPort.m_fLeft = 0.0f;
    kPort.m_fRight = 1.0f;
    kPort.m_fTop = 1.0f;
    kPort.m_fBottom = 0.0f;
    m_spCamera->SetViewPort(kPort);
    return true;
}

// Each case writes its error text in advance; it is used only if no renderer came out. The OpenGL
// case and unknown types create none and so end in the message box and false.
bool NiApplication::CreateRendererForType()
{
    char acError[256];
    acError[0] = '\0';
    NiPointer<NiRenderer> spRenderer;
    void* pvMain = m_pkWindowDesc->m_pvMainWindow;
    void* pvRender = m_pkWindowDesc->m_pvRenderWindow;
    switch (m_eType)
    {
        case RENDERER_DX7:
            spRenderer = CreateDirect3D7Renderer(pvMain, pvRender, m_bShowDeviceDialog, m_iBitsPerPixel,
                                                 m_pkWindowDesc->m_iRenderWidth,
                                                 m_pkWindowDesc->m_iRenderHeight, m_bStencil, m_bMultitexture,
                                                 m_bHardwareDevice, m_bFullscreen, m_iDepthBits);
            std::snprintf(acError, sizeof(acError), "DX7 Renderer Creation Failed");
            break;
        case RENDERER_OPENGL:
            std::snprintf(acError, sizeof(acError), "_USE_OPENGL must be defined to use an OpenGL renderer");
            break;
        case RENDERER_DX8:
            spRenderer =
                CreateDirect3D8Renderer(pvMain, pvRender, m_bShowDeviceDialog, m_iBitsPerPixel,
                                        m_pkWindowDesc->m_iRenderWidth, m_pkWindowDesc->m_iRenderHeight,
                                        m_bStencil, m_bMultitexture, m_bHardwareDevice, m_bFullscreen);
            std::snprintf(acError, sizeof(acError), "DX8 Renderer Creation Failed");
            break;
        default:
            std::snprintf(acError, sizeof(acError), "Invalid renderer m_eType: %#x",
                          static_cast<unsigned int>(m_eType));
            break;
    }
    m_spRenderer = spRenderer;
    if (m_spRenderer)
    {
        // Replaces the requested setting with what the renderer reports, so the two may differ
        // afterwards.
        m_bHardwareDevice = (m_spRenderer->GetFlags() & 0x8) != 0;
        m_spRenderer->SetBackgroundColor(m_kBackgroundColor);
        return true;
    }
    // In unattended runs the box is a line in the error log.
    NiMessageBox(acError, kRendererFailureCaption);
    return false;
}

// Advances the clock on each call but answers true only when m_fMinFramePeriod has passed since
// the last frame. Early calls still add to m_fAccumTime, so m_fFrameDelta is the time since the
// previous call, not since the previous frame.
bool NiApplication::MeasureTime()
{
    // The first call takes its starting point from the clock, so time spent before the loop does
    // not count as one huge step.
    if (m_fLastTime == -1.0f)
    {
        m_fLastTime = NiAppClock::Seconds();
        m_fAccumTime = 0.0f;
        m_iFrameCount = 0;
    }
    m_fCurrentTime = NiAppClock::Seconds();
    m_fFrameDelta = m_fCurrentTime - m_fLastTime;
    // A clock that jumps back counts as no time passed, so m_fAccumTime never decreases here.
    if (m_fFrameDelta < 0.0f)
        m_fFrameDelta = 0.0f;
    m_fLastTime = m_fCurrentTime;
    m_fAccumTime += m_fFrameDelta;

    // With the last frame at 1.000 and a period of 0.01, a call at 1.004 leaves a wait of about
    // 0.006 s.
    const float fDue = m_fLastFrameTime + m_fMinFramePeriod;
    if (fDue > m_fAccumTime)
    {
        m_fIdleWait = fDue - m_fAccumTime;
        return false;
    }
    m_fIdleWait = 0.0f;
    m_fLastFrameTime = m_fAccumTime;
    return true;
}

// Works once per m_iMetricsInterval calls and averages over the frames since the last display: 30
// frames in 0.5 s show "fps: 60.0". The first call shows 0.0, as no frame has been counted yet.
void NiApplication::UpdateMetrics()
{
    if (--m_iMetricsCountdown > 0)
        return;
    // If no time has passed since the last display, neither branch runs; this avoids dividing by
    // zero and keeps the old rate.
    if (!(m_fAccumTime > 0.0f))
        m_fFramesPerSecond = 0.0f;
    else if (m_fAccumTime > m_fLastMetricsTime)
        m_fFramesPerSecond = (m_iFrameCount - m_iLastMetricsFrames) / (m_fAccumTime - m_fLastMetricsTime);

    char acText[64];
    std::snprintf(acText, sizeof(acText), "fps: %.1f", static_cast<double>(m_fFramesPerSecond));
    NiWindowDescription& kDesc = *m_pkWindowDesc;
    if (kDesc.m_bStatusBarCreated && kDesc.m_uiPaneCount > 0)
    {
        NiAppPlatform::SetStatusBarText(kDesc.m_ppvStatusBars[0], 0, acText);
        NiAppPlatform::RepaintWindow(kDesc.m_ppvStatusBars[0]);
    }
    m_iMetricsCountdown = m_iMetricsInterval;
    m_fLastMetricsTime = m_fAccumTime;
    m_iLastMetricsFrames = m_iFrameCount;
}

// Returns the answer of the method it calls, with iResult as the result for the window. Only
// creation sets iResult to something other than 0.
bool NiApplication::HandleMessage(const NiAppMessage& kMessage, intptr_t& iResult)
{
    NiApplication* pkApp = ms_pkApplication;
    iResult = 0;
    if (!pkApp)
        return false;

    NiKeyboardState& kKeys = *pkApp->m_pkKeyboard;
    NiMouseButtonState& kMouse = *pkApp->m_pkMouse;
    const uintptr_t uiW = kMessage.m_uiWParam;
    const intptr_t iL = kMessage.m_iLParam;
    const int iX = static_cast<int>(LowWord(iL));
    const int iY = static_cast<int>(HighWord(iL));

    // Key flags come from the keyboard before the key's own bit changes.
    auto KeyFlags = [&]() { return HookFlags(kKeys.KeyFlags(), pkApp->KeyModifiers(kMessage)); };
    // Mouse flags combine the message's wParam with the keyboard state; as a lambda it is
    // evaluated only in the mouse cases.
    auto MouseFlags = [&]()
    {
        return HookFlags(NiMouseButtonState::MouseFlags(static_cast<unsigned int>(uiW), kKeys),
                         pkApp->MouseModifiers(kMessage));
    };
    const unsigned int uiKey = NiKeyboardState::MapKey(static_cast<unsigned int>(uiW));

    switch (kMessage.m_uiMessage)
    {
        case kCreate: iResult = pkApp->OnCreate(reinterpret_cast<void*>(iL)) ? 0 : -1; return true;
        case kDestroy:
            pkApp->OnDestroy(0, 0);
            // OnDestroy runs before the quit message is posted, so it is called while the loop
            // still runs.
            NiAppPlatform::PostQuit(0);
            return true;
        case kMove: return pkApp->OnMove(iX, iY, 0);
        // For this message the two words are the width and height, and wParam is the kind of size
        // change.
        case kSize: return pkApp->OnSize(iX, iY, static_cast<unsigned int>(uiW), 0);
        case kEraseBackground: return pkApp->OnEraseBackground(kMessage.m_pvWindow);
        case kKeyDown:
        {
            const unsigned int uiFlags = KeyFlags();
            kKeys.SetKeyDown(uiKey);
            return pkApp->OnKeyDown(uiKey, uiFlags);
        }
        case kKeyUp:
        {
            const unsigned int uiFlags = KeyFlags();
            kKeys.SetKeyUp(uiKey);
            return pkApp->OnKeyUp(uiKey, uiFlags);
        }
        case kSysKeyDown:
        {
            const unsigned int uiFlags = KeyFlags();
            // While Alt is recorded as down, further keys are reported but not recorded; Alt's own
            // first press is recorded here.
            if (!kKeys.IsKeyDown(NiKeyboardState::KEY_ALT))
                kKeys.SetKeyDown(uiKey);
            return pkApp->OnSysKeyDown(uiKey, uiFlags);
        }
        case kSysKeyUp:
        {
            const unsigned int uiFlags = KeyFlags();
            kKeys.SetKeyUp(uiKey);
            return pkApp->OnSysKeyUp(uiKey, uiFlags);
        }
        case kChar: return pkApp->OnChar(CharacterOf(uiW), KeyFlags());
        case kSysChar: return pkApp->OnSysChar(CharacterOf(uiW), KeyFlags());
        case kCommand:
            // Windows packs the notification code in the high word and the item id in the low
            // word; lParam is the control's handle.
            return pkApp->OnCommand(HighWord(static_cast<intptr_t>(uiW)), LowWord(static_cast<intptr_t>(uiW)),
                                    reinterpret_cast<void*>(iL));
        case kMouseMove: return pkApp->OnMouseMove(iX, iY, MouseFlags());
        case kLeftButtonDown:
        case kRightButtonDown:
        {
            // The left button is number 1 and the right one 3. The flags are taken before
            // SetButton, so they do not depend on this change.
            const unsigned int uiButton = kMessage.m_uiMessage == kLeftButtonDown ? 1 : 3;
            const unsigned int uiFlags = MouseFlags();
            kMouse.SetButton(uiButton);
            return pkApp->OnMouseButtonDown(iX, iY, uiButton, uiFlags);
        }
        case kLeftButtonUp:
        case kRightButtonUp:
        {
            const unsigned int uiButton = kMessage.m_uiMessage == kLeftButtonUp ? 1 : 3;
            const unsigned int uiFlags = MouseFlags();
            kMouse.ClearButton(uiButton);
            return pkApp->OnMouseButtonUp(iX, iY, uiButton, uiFlags);
        }
        // Messages without a case of their own arrive here, among them paint, close, the mouse
        // wheel and the left double click.
        default: return pkApp->OnOtherMessage(kMessage);
    }
}
