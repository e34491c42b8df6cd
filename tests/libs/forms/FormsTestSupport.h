// Helpers of the form layer tests: pumping messages for a while and a shown test form.
#pragma once

#include "libs/forms/Forms.h"

#include <windows.h>

#include <commctrl.h>

// Handles messages until aDone answers true or aMilliseconds pass; answers aDone().
template <class F>
bool PumpUntil(F aDone, DWORD aMilliseconds)
{
    DWORD start = GetTickCount();
    while (!aDone())
    {
        if (GetTickCount() - start > aMilliseconds)
            return aDone();
        Application->ProcessMessages();
        Sleep(1);
    }
    return true;
}

inline void PumpFor(DWORD aMilliseconds)
{
    PumpUntil([]() { return false; }, aMilliseconds);
}
