// Internal part of the form layer: window classes, the map from window handles to
// controls, the window procedures and the hidden window that receives timer messages.
#pragma once

#include "libs/forms/FormsTypes.h"

#include <windows.h>

#include <functional>
#include <set>
#include <string>

class TControl;
class TTimer;

namespace FormsPlatform
{
// Registers the window classes and loads the common controls (once).
void Initialize();

// Class names of the layer's own windows.
extern const char* const kFormClass;
extern const char* const kPanelClass;
extern const char* const kPaintClass;

// Window procedure of the own classes (the control comes with WM_NCCREATE) and of the
// subclassed system controls.
LRESULT CALLBACK OwnWindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);
LRESULT CALLBACK SubclassWindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);

void MapHandle(HWND aWindow, TControl* aControl);
void UnmapHandle(HWND aWindow);
TControl* FindControl(HWND aWindow);
// Every live control (so a container that goes away can be forgotten by its children).
void RegisterControl(TControl* aControl);
void UnregisterControl(TControl* aControl);
const std::set<TControl*>& LiveControls();

// Timers: the hidden window and the timers that may fire.
HWND TimerWindow();
void RegisterTimer(TTimer* aTimer);
void UnregisterTimer(TTimer* aTimer);

// Painting of the layer's drawn controls (bevels, images): WM_ERASEBKGND is swallowed;
// WM_PAINT fills the client area with the parent's background, then aDraw draws on
// it. True when the message was one of the two (answered in Result).
bool PaintOnParentBackground(TControl& aControl, TMessage& aMessage,
                             const std::function<void(HDC aDC, const RECT& aClient)>& aDraw);

// A colour as RGB (system colours resolved).
COLORREF ToRGB(TColor aColor);
// Folder of the program file with a trailing '\'.
std::string ProgramFolder();
} // namespace FormsPlatform
