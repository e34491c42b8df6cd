// NiApplication: the engine's application framework, the base of the program's application
// object. It owns the main and render windows, turns window messages into input hooks, runs
// the message loop with one frame whenever no message waits, times the frames, shows the
// frame rate and creates the camera, the renderer and the scene root.
//
// The program drives it in this order: SetCommandLine, construction, SetInstanceHandle,
// ApplyCommandLineSwitches, RegisterWindowClass, the window description's CreateWindows,
// Initialize, MessageLoop (only when Initialize succeeded), Terminate, deletion.
#pragma once

#include "libs/engine/app/NiAppPlatform.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/scene/NiNode.h"

class NiCommandLineOptions;
class NiFrameRate;
class NiKeyboardState;
class NiMouseButtonState;
class NiWindowDescription;

class NiApplication
{
public:
    // Renderer types.
    enum
    {
        RENDERER_DX7 = 0,
        RENDERER_OPENGL = 1,
        RENDERER_DX8 = 5
    };

    // The title (empty or none: "Nimbus Application") and render size; bits per pixel 0 is
    // windowed, 16 or 32 full screen at that depth; the depth-buffer bits (32 prefers a 24/32-bit
    // depth buffer) go to the Direct3D 7 creation.
    NiApplication(const char* pcTitle, int iWidth, int iHeight, unsigned int uiMenuId = 0,
                  unsigned int uiPaneCount = 0, int iBitsPerPixel = 0, int iDepthBits = 16);
    virtual ~NiApplication();
    NiApplication(const NiApplication&) = delete;
    NiApplication& operator=(const NiApplication&) = delete;

    virtual void ShowFrameRate(bool bShow);
    // Camera, renderer and scene in this order, then the frame-rate display; false when one of
    // the three cannot be made (a failed renderer is reported in a box first).
    virtual bool Initialize();
    virtual void Terminate();

    // Input and window hooks: true when the message was handled.
    virtual bool OnCommand(unsigned int uiNotifyCode, unsigned int uiId, void* pvControl);
    virtual bool OnPaint(void* pvDeviceContext);
    virtual bool OnEraseBackground(void* pvWindow);
    virtual bool OnCreate(void* pvCreationData);
    virtual bool OnSize(int iWidth, int iHeight, unsigned int uiSizeType, int iUnused);
    virtual bool OnDestroy(int iUnused0, int iUnused1);
    virtual bool OnMove(int iX, int iY, int iUnused);
    virtual unsigned short KeyModifiers(const NiAppMessage& kMessage);
    virtual bool OnSysChar(unsigned int uiCharacter, unsigned int uiFlags);
    virtual bool OnSysKeyDown(unsigned int uiKey, unsigned int uiFlags);
    virtual bool OnSysKeyUp(unsigned int uiKey, unsigned int uiFlags);
    virtual bool OnChar(unsigned int uiCharacter, unsigned int uiFlags);
    virtual bool OnKeyDown(unsigned int uiKey, unsigned int uiFlags);
    virtual bool OnKeyUp(unsigned int uiKey, unsigned int uiFlags);
    virtual unsigned short MouseModifiers(const NiAppMessage& kMessage);
    // Button 1 is the left, 3 the right one.
    virtual bool OnMouseButtonDown(int iX, int iY, unsigned int uiButton, unsigned int uiFlags);
    virtual bool OnMouseButtonUp(int iX, int iY, unsigned int uiButton, unsigned int uiFlags);
    virtual bool OnMouseMove(int iX, int iY, unsigned int uiFlags);
    // Handles every waiting message; false on the quit message (with its exit code). With the
    // queue empty: one idle turn, then, when the frame was not yet due, a wait for the next
    // frame or message; true.
    virtual bool ProcessMessages(int& iExitCode);
    virtual bool OnOtherMessage(const NiAppMessage& kMessage);
    // One frame: time check, frame-rate sample, clear, render, present, metrics.
    virtual void OnIdle();
    virtual bool CreateScene();
    virtual bool CreateCamera();
    virtual bool CreateRendererForType();
    // True when a frame is due: at most one per minimum frame period of accumulated clock time,
    // without catch-up frames.
    virtual bool MeasureTime();
    virtual void UpdateMetrics();

    // The window procedure's work for one message of the framework's windows: true when a
    // hook handled it (iResult holds the answer), false for the default processing. Paint
    // messages are the window procedure's own.
    static bool HandleMessage(const NiAppMessage& kMessage, intptr_t& iResult);

    static void SetCommandLine(const char* pcText);
    static NiCommandLineOptions* GetCommandLineOptions() { return ms_pkCommandLine; }
    void ApplyCommandLineSwitches();
    static void SetInstanceHandle(void* pvInstance) { ms_pvInstance = pvInstance; }
    static void* GetInstanceHandle() { return ms_pvInstance; }
    // The window class "Nimbus Application" with the framework's window procedure.
    static bool RegisterWindowClass();
    // Runs ProcessMessages on the current application until it answers false; its exit code.
    static int MessageLoop();
    // Asks the main window to close (the window procedure then posts the quit message).
    void QuitApplication();
    void HideCursor();
    static NiApplication* GetApplication() { return ms_pkApplication; }

    NiNode* GetScene() const { return m_spScene; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiWindowDescription* GetWindowDescription() const { return m_pkWindowDesc; }
    NiKeyboardState* GetKeyboard() const { return m_pkKeyboard; }
    NiMouseButtonState* GetMouse() const { return m_pkMouse; }
    NiFrameRate* GetFrameRate() const { return m_pkFrameRate; }
    unsigned int GetMenuId() const { return m_uiMenuId; }
    float GetAccumulatedTime() const { return m_fAccumTime; }
    int GetFrameCount() const { return m_iFrameCount; }
    float GetFramesPerSecond() const { return m_fFramesPerSecond; }
    // Seconds the last idle turn left until the next frame is due (0 when a frame ran).
    float GetIdleWait() const { return m_fIdleWait; }

protected:
    NiPointer<NiNode> m_spScene;
    NiPointer<NiCamera> m_spCamera;
    NiPointer<NiRenderer> m_spRenderer;
    NiWindowDescription* m_pkWindowDesc;
    unsigned int m_uiMenuId;
    NiKeyboardState* m_pkKeyboard;
    NiMouseButtonState* m_pkMouse;

public:
    int m_eType;
    bool m_bFullscreen;
    bool m_bHardwareDevice;
    bool m_bStencil;
    bool m_bMultitexture;
    bool m_bShowDeviceDialog;
    int m_iBitsPerPixel;
    int m_iDepthBits;
    NiColor m_kBackgroundColor;

protected:
    NiFrameRate* m_pkFrameRate;
    bool m_bShowFrameRate;
    int m_iMetricsInterval;
    int m_iMetricsCountdown;
    float m_fCurrentTime;
    float m_fLastTime;
    float m_fFrameDelta;
    float m_fAccumTime;
    int m_iFrameCount;
    float m_fFramesPerSecond;
    float m_fLastMetricsTime;
    int m_iLastMetricsFrames;
    float m_fMinFramePeriod;
    float m_fLastFrameTime;
    float m_fIdleWait;

    static NiApplication* ms_pkApplication;
    static NiCommandLineOptions* ms_pkCommandLine;
    static void* ms_pvInstance;
};
