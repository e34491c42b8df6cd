// The framework's two windows: the main window and, inside it, the render window the renderer
// draws into, with an optional status bar below. Sizes are kept for both; full screen makes
// the main window a bare pop-up without a status bar.
#pragma once

class NiWindowDescription
{
public:
    // The main window's default style: caption, system menu, minimise box.
    static const unsigned int DEFAULT_STYLE = 0x00CA0000;

    NiWindowDescription(const char* pcTitle, int iWidth, int iHeight, unsigned int uiPaneCount);
    // Removes the status bar (the main window shrinks back); the windows themselves stay.
    virtual ~NiWindowDescription();
    NiWindowDescription(const NiWindowDescription&) = delete;
    NiWindowDescription& operator=(const NiWindowDescription&) = delete;

    // Creates the main window, the status bar when it has panes and the render window; shows
    // the main window and answers it.
    virtual void* CreateWindows(int iShowCommand, void* pvParent);

    void CreateStatusBar();

    void* m_pvMainWindow;
    void* m_pvRenderWindow;
    void** m_ppvStatusBars;
    char* m_pcTitle;
    int m_iRenderWidth;
    int m_iMainWidth;
    int m_iRenderHeight;
    int m_iMainHeight;
    unsigned int m_uiPaneCount;
    bool m_bStatusBarCreated;
    unsigned int m_uiStyle;
};
