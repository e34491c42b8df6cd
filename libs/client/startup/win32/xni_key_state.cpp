/*
 * Asks Windows whether a key is down now, shown by the top bit of the 16-bit state.
 */
#include "libs/client/startup/xni_keys.h"

#include <windows.h>

bool xni_system_key_down(int virtual_key)
{
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}
