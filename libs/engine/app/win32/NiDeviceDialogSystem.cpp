// The device dialogs as modal Win32 dialogs from our in-memory template; the three drop-down
// lists mirror the dialog model's lists.
#include "libs/engine/app/NiDeviceDialog.h"

#include "libs/engine/app/NiDeviceDialogTemplate.h"

#include <windows.h>

namespace
{
using namespace NiDeviceDialogTemplate;

// Rebuilds one drop-down list from the model. Entries must stay in the model's order, because
// selections pass between the two as plain indices.
void FillList(HWND hDialog, int iId, const std::vector<NiDeviceDialog::Entry>& kEntries, int iSelection)
{
    SendDlgItemMessageA(hDialog, iId, CB_RESETCONTENT, 0, 0);
    for (const NiDeviceDialog::Entry& kEntry : kEntries)
    {
        // CB_ADDSTRING returns the new item's index, which is then used to attach the entry's data
        // pointer to that same item.
        const LRESULT iItem = SendDlgItemMessageA(hDialog, iId, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(kEntry.m_kText.c_str()));
        SendDlgItemMessageA(hDialog, iId, CB_SETITEMDATA, static_cast<WPARAM>(iItem),
                            reinterpret_cast<LPARAM>(kEntry.m_pvData));
    }
    // A negative selection leaves the list with nothing chosen, matching the -1 that Selection
    // returns.
    if (iSelection >= 0)
        SendDlgItemMessageA(hDialog, iId, CB_SETCURSEL, static_cast<WPARAM>(iSelection), 0);
}

int Selection(HWND hDialog, int iId)
{
    const LRESULT iItem = SendDlgItemMessageA(hDialog, iId, CB_GETCURSEL, 0, 0);
    return iItem == CB_ERR ? -1 : static_cast<int>(iItem);
}

void ClearLists(HWND hDialog)
{
    SendDlgItemMessageA(hDialog, ID_MODE_LIST, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDialog, ID_ADAPTER_LIST, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDialog, ID_RESOLUTION_LIST, CB_RESETCONTENT, 0, 0);
}

INT_PTR CALLBACK DialogProc(HWND hDialog, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    // The model pointer is kept in the dialog's user slot. Some messages arrive before
    // WM_INITDIALOG has stored it, so it can be null here, which is why WM_COMMAND tests it.
    NiDeviceDialog* pkDialog = reinterpret_cast<NiDeviceDialog*>(GetWindowLongPtrA(hDialog, DWLP_USER));
    switch (uiMessage)
    {
        case WM_INITDIALOG:
            pkDialog = reinterpret_cast<NiDeviceDialog*>(lParam);
            SetWindowLongPtrA(hDialog, DWLP_USER, lParam);
            SetWindowTextA(hDialog, pkDialog->GetTitle());
            // Open comes before the lists and selections are read from the model to fill the
            // controls.
            pkDialog->Open();
            FillList(hDialog, ID_MODE_LIST, pkDialog->GetModes(), pkDialog->GetModeSelection());
            FillList(hDialog, ID_ADAPTER_LIST, pkDialog->GetAdapters(), pkDialog->GetAdapterSelection());
            FillList(hDialog, ID_RESOLUTION_LIST, pkDialog->GetResolutions(),
                     pkDialog->GetResolutionSelection());
            CheckDlgButton(hDialog, ID_ZBUFFER_BOX, pkDialog->GetZBuffer() ? BST_CHECKED : BST_UNCHECKED);
            // TRUE lets the system give the keyboard focus to the first suitable control.
            return TRUE;
        case WM_COMMAND:
            if (!pkDialog)
                return FALSE;
            // The low word of wParam is the control's id and the high word its notification code.
            // The two list cases below run for any notification, not only for a changed selection.
            switch (LOWORD(wParam))
            {
                case ID_ADAPTER_LIST:
                    // A double click on a driver presses OK.
                    if (!pkDialog->IsDirect3D8() && HIWORD(wParam) == CBN_DBLCLK)
                        PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(ID_OK, BN_CLICKED), 0);
                    // An OK posted above waits in the queue, so the adapter reaches the model
                    // before ID_OK is handled.
                    pkDialog->SelectAdapter(Selection(hDialog, ID_ADAPTER_LIST));
                    // The resolutions on offer go with the adapter, so this list is refilled after
                    // each adapter choice.
                    FillList(hDialog, ID_RESOLUTION_LIST, pkDialog->GetResolutions(),
                             pkDialog->GetResolutionSelection());
                    return TRUE;
                case ID_MODE_LIST:
                {
                    const bool bWasFullscreen = pkDialog->IsFullscreen();
                    pkDialog->SelectMode(Selection(hDialog, ID_MODE_LIST));
                    // Adapters and resolutions are reloaded only when the mode change switches
                    // between windowed and fullscreen. Otherwise the lists and their current
                    // choices stay untouched.
                    if (bWasFullscreen != pkDialog->IsFullscreen())
                    {
                        FillList(hDialog, ID_ADAPTER_LIST, pkDialog->GetAdapters(),
                                 pkDialog->GetAdapterSelection());
                        FillList(hDialog, ID_RESOLUTION_LIST, pkDialog->GetResolutions(),
                                 pkDialog->GetResolutionSelection());
                    }
                    return TRUE;
                }
                case ID_OK:
                {
                    // The user's resolution is read first and stored after SelectAdapter, so that
                    // choosing the adapter cannot replace it in the model.
                    const int iResolution = Selection(hDialog, ID_RESOLUTION_LIST);
                    pkDialog->SelectAdapter(Selection(hDialog, ID_ADAPTER_LIST));
                    pkDialog->SelectResolution(iResolution);
                    pkDialog->SetZBuffer(IsDlgButtonChecked(hDialog, ID_ZBUFFER_BOX) == BST_CHECKED);
                    ClearLists(hDialog);
                    // EndDialog only marks the dialog as finished; it closes after this procedure
                    // returns. IDOK is the value RunSystemDialog tests for, while cancelling
                    // passes 0.
                    EndDialog(hDialog, IDOK);
                    return TRUE;
                }
                case ID_CANCEL:
                    ClearLists(hDialog);
                    EndDialog(hDialog, 0);
                    return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}
} // namespace

bool NiDeviceDialog::RunSystemDialog(void* pvOwner, NiDeviceDialog& kDialog)
{
    // The template bytes and kDialog are used through raw pointers while the dialog is up. Both
    // outlive it because the call below is modal and returns only after the dialog has ended.
    std::vector<unsigned char> kTemplate = NiDeviceDialogTemplate::Build(kDialog.IsDirect3D8());
    HWND hOwner = static_cast<HWND>(pvOwner);
    // The owner's module is used when there is an owner, otherwise the running program's.
    HINSTANCE hInstance = hOwner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hOwner, GWLP_HINSTANCE))
                                 : GetModuleHandleA(nullptr);
    const INT_PTR iResult =
        DialogBoxIndirectParamA(hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(kTemplate.data()), hOwner,
                                DialogProc, reinterpret_cast<LPARAM>(&kDialog));
    // Cancelling gives 0 and a dialog that could not be created gives 0 or -1, so all of these
    // count as not accepted.
    return iResult == IDOK;
}
