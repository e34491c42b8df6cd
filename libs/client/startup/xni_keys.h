// Keyboard queries for the free camera and debug keys: the key's state now, not through
// window messages.
#pragma once

// Bit of the key code that asks for Shift; the low 8 bits are the Windows virtual-key code.
const int XNI_KEY_SHIFT = 0x100;

#include <functional>

// Where key states come from: the application's services hand one in (a test its own); an
// empty one reads the system's asynchronous key state.
typedef std::function<bool(int virtual_key)> xni_key_state_source;

// Non-zero while the key is down, and Shift down exactly when the code asks for it.
int xni_key_down(int key, const xni_key_state_source& source = xni_key_state_source());
// With wait 0 as xni_key_down. Otherwise: when the key is down, waits until it is up and
// answers 1; else 0.
int xni_key_wait_release(int key, int wait, const xni_key_state_source& source = xni_key_state_source());
// The system's answer (win32/; the host build has no keyboard and answers false).
bool xni_system_key_down(int virtual_key);
