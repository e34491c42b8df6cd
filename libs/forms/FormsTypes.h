// Shared types of the form layer: colours, pointers, anchors, events and the raw
// window message the controls pass between them. Window handles are declared here
// without the platform headers, so page code can include the forms cheaply.
#pragma once

#include <cstdint>
#include <functional>

struct HWND__;
typedef struct HWND__* HWND;

class TComponent;

// A colour as 0x00BBGGRR; values with the top bit set name a system colour.
typedef std::uint32_t TColor;
const TColor clBlack = 0x000000;
const TColor clWhite = 0xFFFFFF;
const TColor clBlue = 0xFF0000;
const TColor clNavy = 0x800000;
const TColor clRed = 0x0000FF;
const TColor clBtnFace = 0x8000000F;
const TColor clWindow = 0x80000005;
const TColor clWindowText = 0x80000008;

enum TCursor
{
    crDefault,
    crHandPoint
};

// Which edges of its parent a control keeps its distance to when the parent resizes.
typedef unsigned TAnchors;
const TAnchors akLeft = 1;
const TAnchors akTop = 2;
const TAnchors akRight = 4;
const TAnchors akBottom = 8;

// What closing a form does: nothing (refused), hide it, or free it (the main form
// ends the application either way unless refused).
enum TCloseAction
{
    caNone,
    caHide,
    caFree
};

typedef std::function<void(TComponent* aSender)> TNotifyEvent;
typedef std::function<void(TComponent* aSender, TCloseAction& aAction)> TCloseEvent;
// aDone starts true; a handler that sets it false is called again at once.
typedef std::function<void(TComponent* aSender, bool& aDone)> TIdleEvent;

// A window message as the controls see it; Result is what the window answers.
struct TMessage
{
    unsigned Msg;
    std::uintptr_t WParam;
    std::intptr_t LParam;
    std::intptr_t Result;
};
