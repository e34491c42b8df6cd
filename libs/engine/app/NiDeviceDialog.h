// A device dialog's lists and choices, apart from its window: the mode list (windowed or full
// screen), the adapters or drivers that can serve that mode, and in full screen the chosen
// one's display modes with 640 x 480 x 16 preselected, plus the depth-buffer box. The Direct3D
// 8 and Direct3D 7 dialogs fill the lists from their own device descriptions; the dialog window
// (win32/) mirrors the lists into its three drop-down lists.
#pragma once

#include <string>
#include <vector>

class NiDeviceDialog
{
public:
    struct Entry
    {
        std::string m_kText;
        const void* m_pvData;
    };

    virtual ~NiDeviceDialog() = default;

    // The dialog opens: windowed, the lists filled, the depth-buffer box as the kind wants it.
    void Open();
    // Mode list entry 0 windowed, 1 full screen; a change refills the other two lists.
    void SelectMode(int iIndex);
    // An adapter list entry (-1: none); the resolution list is filled again.
    void SelectAdapter(int iIndex);
    void SelectResolution(int iIndex);
    void SetZBuffer(bool bOn) { m_bZBuffer = bOn; }

    const std::vector<Entry>& GetModes() const { return m_kModes; }
    const std::vector<Entry>& GetAdapters() const { return m_kAdapters; }
    const std::vector<Entry>& GetResolutions() const { return m_kResolutions; }
    int GetModeSelection() const { return m_bFullscreen ? 1 : 0; }
    int GetAdapterSelection() const { return m_iAdapterSelection; }
    int GetResolutionSelection() const { return m_iResolutionSelection; }
    bool IsFullscreen() const { return m_bFullscreen; }
    bool GetZBuffer() const { return m_bZBuffer; }

    // The window's title, the label of the adapter list, and whether a double click in that
    // list presses OK.
    virtual const char* GetTitle() const = 0;
    virtual bool IsDirect3D8() const = 0;

    // Shows the dialog modally over the owner; true when it ended with OK. The system's dialog
    // unless a test installs another (none restores it).
    typedef bool (*Runner)(void* pvOwner, NiDeviceDialog& kDialog);
    static bool Run(void* pvOwner, NiDeviceDialog& kDialog);
    static void SetRunner(Runner pfnRunner);
    static bool RunSystemDialog(void* pvOwner, NiDeviceDialog& kDialog);

protected:
    explicit NiDeviceDialog(bool bZBufferTicked);
    const void* GetAdapterData() const { return m_pvAdapter; }
    const void* GetResolutionData() const { return m_pvResolution; }
    // The adapters for the current full-screen choice.
    virtual void ListAdapters(std::vector<Entry>& kEntries) const = 0;
    // The display modes of the chosen adapter (full screen only).
    virtual void ListResolutions(const void* pvAdapter, std::vector<Entry>& kEntries) const = 0;
    // An adapter became the choice (none: no choice).
    virtual void AdapterChosen(const void*) {}
    // "%u x %u x %u bpp"; the first 640 x 480 x 16 becomes the preselected entry.
    void AddResolution(std::vector<Entry>& kEntries, unsigned int uiWidth, unsigned int uiHeight,
                       unsigned int uiBits, const void* pvMode) const;

private:
    void ChooseAdapter(int iIndex);
    void FillAdapters();
    void FillResolutions();

    std::vector<Entry> m_kModes;
    std::vector<Entry> m_kAdapters;
    std::vector<Entry> m_kResolutions;
    int m_iAdapterSelection;
    int m_iResolutionSelection;
    mutable int m_iPreselect;
    bool m_bFullscreen;
    const void* m_pvAdapter;
    const void* m_pvResolution;
    bool m_bZBuffer;
    const bool m_bZBufferTicked;
};
