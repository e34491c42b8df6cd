// The Direct3D 8 device dialog's lists and choices, apart from its window: the mode list
// (windowed or full screen), the adapters that can serve that mode with their hardware device,
// and in full screen the chosen adapter's display modes with 640 x 480 x 16 preselected. The
// dialog window (win32/) mirrors these lists into its three drop-down lists.
#pragma once

#include <string>
#include <vector>

class NiDX8AdapterDesc;
class NiDX8DeviceDesc;
class NiDX8SystemDesc;
struct NiDX8DisplayMode;

class NiDX8DeviceDialog
{
public:
    struct Entry
    {
        std::string m_kText;
        const void* m_pvData;
    };

    explicit NiDX8DeviceDialog(const NiDX8SystemDesc* pkSystem);

    // The dialog opens: windowed, the lists filled, the depth-buffer box ticked.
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

    const NiDX8SystemDesc* GetSystem() const { return m_pkSystem; }
    bool IsFullscreen() const { return m_bFullscreen; }
    const NiDX8AdapterDesc* GetAdapter() const { return m_pkAdapter; }
    const NiDX8DeviceDesc* GetDevice() const { return m_pkDevice; }
    const NiDX8DisplayMode* GetMode() const { return m_pkMode; }
    bool GetZBuffer() const { return m_bZBuffer; }

    // Shows the dialog modally over the owner; true when it ended with OK. The system's dialog
    // unless a test installs another (none restores it).
    typedef bool (*Runner)(void* pvOwner, NiDX8DeviceDialog& kDialog);
    static bool Run(void* pvOwner, NiDX8DeviceDialog& kDialog);
    static void SetRunner(Runner pfnRunner);
    static bool RunSystemDialog(void* pvOwner, NiDX8DeviceDialog& kDialog);

private:
    void FillAdapters();
    void FillResolutions();

    const NiDX8SystemDesc* m_pkSystem;
    std::vector<Entry> m_kModes;
    std::vector<Entry> m_kAdapters;
    std::vector<Entry> m_kResolutions;
    int m_iAdapterSelection;
    int m_iResolutionSelection;
    bool m_bFullscreen;
    const NiDX8AdapterDesc* m_pkAdapter;
    const NiDX8DeviceDesc* m_pkDevice;
    const NiDX8DisplayMode* m_pkMode;
    bool m_bZBuffer;
};
