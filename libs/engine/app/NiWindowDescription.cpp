/*
 * Creates the main window, an optional status bar and the render window through NiAppPlatform, and
 * removes the bar again on destruction. The main window must come first, because the other two are
 * created with it as parent. Adding the bar makes the main window taller by the bar's height, and
 * removing it takes that height off again. NiApplication supplies the full-screen switch, the menu
 * id and the instance handle.
 */
#include "libs/engine/app/NiWindowDescription.h"

#include "libs/engine/app/NiAppPlatform.h"
#include "libs/engine/app/NiApplication.h"

#include <cstring>

namespace
{
// These carry the Win32 values under the names of windows.h macros, so including that header above
// them would break the declarations.
const unsigned int WS_POPUP = 0x80000000;
const unsigned int WS_CHILD = 0x40000000;
const unsigned int WS_VISIBLE = 0x10000000;

// The caller owns the copy and must release it with delete[]; pcText must not be null.
char* CopyText(const char* pcText)
{
    const size_t uiLength = std::strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

int HeightOf(void* pvWindow)
{
    int iLeft, iTop, iRight, iBottom;
    NiAppPlatform::GetWindowRectangle(pvWindow, iLeft, iTop, iRight, iBottom);
    return iBottom - iTop;
}

// Grows (or shrinks) the main window by a height, keeping its position and width.
void GrowWindow(void* pvWindow, int iExtra)
{
    int iLeft, iTop, iRight, iBottom;
    NiAppPlatform::GetWindowRectangle(pvWindow, iLeft, iTop, iRight, iBottom);
    // A height of 480 becomes 500 with iExtra 20 and 460 with -20.
    NiAppPlatform::MoveAppWindow(pvWindow, iLeft, iTop, iRight - iLeft, iBottom - iTop + iExtra, true);
}
} // namespace

NiWindowDescription::NiWindowDescription(const char* pcTitle, int iWidth, int iHeight,
                                         unsigned int uiPaneCount)
    : m_pvMainWindow(nullptr)
    , m_pvRenderWindow(nullptr)
    , m_ppvStatusBars(nullptr)
    , m_pcTitle(CopyText(pcTitle && *pcTitle ? pcTitle : "Nimbus Application"))
    , m_iRenderWidth(iWidth)
    , m_iMainWidth(iWidth)
    , m_iRenderHeight(iHeight)
    , m_iMainHeight(iHeight)
    , m_uiPaneCount(uiPaneCount)
    , m_bStatusBarCreated(false)
    , m_uiStyle(DEFAULT_STYLE)
{
}

NiWindowDescription::~NiWindowDescription()
{
    if (m_bStatusBarCreated && m_ppvStatusBars && NiAppPlatform::WindowExists(m_pvMainWindow))
    {
        // Measured first, since the bar's rectangle is gone once it is destroyed.
        const int iBarHeight = HeightOf(m_ppvStatusBars[0]);
        NiAppPlatform::DestroyStatusBar(m_ppvStatusBars[0]);
        m_ppvStatusBars[0] = nullptr;
        m_bStatusBarCreated = false;
        GrowWindow(m_pvMainWindow, -iBarHeight);
    }
    delete[] m_ppvStatusBars;
    delete[] m_pcTitle;
    m_pvMainWindow = nullptr;
    m_pvRenderWindow = nullptr;
}

void* NiWindowDescription::CreateWindows(int iShowCommand, void* pvParent)
{
    NiApplication* pkApp = NiApplication::GetApplication();
    const bool bFullscreen = pkApp && pkApp->m_bFullscreen;
    const bool bMenu = pkApp && pkApp->GetMenuId() != 0;

    int iWidth = m_iRenderWidth;
    int iHeight = m_iRenderHeight;
    // Works on local copies, so the render window below still gets the unadjusted size.
    NiAppPlatform::AdjustWindowSize(m_uiStyle, bMenu, iWidth, iHeight);

    const unsigned int uiMainStyle = bFullscreen ? WS_POPUP : m_uiStyle;
    // In full screen the render window starts hidden.
    const unsigned int uiRenderStyle = bFullscreen ? WS_CHILD : (WS_CHILD | WS_VISIBLE);
    void* pvInstance = NiApplication::GetInstanceHandle();

    m_pvMainWindow =
        NiAppPlatform::CreateAppWindow(m_pcTitle, uiMainStyle, iWidth, iHeight, pvParent, pvInstance);
    if (m_uiPaneCount)
        CreateStatusBar();
    m_pvRenderWindow = NiAppPlatform::CreateAppWindow("", uiRenderStyle, m_iRenderWidth, m_iRenderHeight,
                                                      m_pvMainWindow, pvInstance);
    NiAppPlatform::ShowAndUpdateWindow(m_pvMainWindow, iShowCommand);
    return m_pvMainWindow;
}

void NiWindowDescription::CreateStatusBar()
{
    NiApplication* pkApp = NiApplication::GetApplication();
    // Leads to the early return below and holds for later calls too.
    if (pkApp && pkApp->m_bFullscreen)
        m_uiPaneCount = 0;
    if (!m_uiPaneCount || m_bStatusBarCreated)
        return;
    // An array left by a failed attempt is reused.
    if (!m_ppvStatusBars)
        m_ppvStatusBars = new void*[m_uiPaneCount]();
    m_ppvStatusBars[0] = NiAppPlatform::CreateStatusBar(m_pvMainWindow, NiApplication::GetInstanceHandle());
    if (!m_ppvStatusBars[0])
        return;
    // Set only with a valid handle, as the destructor relies on it before shrinking the window.
    m_bStatusBarCreated = true;
    GrowWindow(m_pvMainWindow, HeightOf(m_ppvStatusBars[0]));
}
