/*
 * Answers whether a key is down now, and can poll until it is released.
 */
#include "libs/client/startup/xni_keys.h"

#include <thread>

namespace
{
const int kVirtualKeyShift = 0x10;
bool is_down(const xni_key_state_source& source, int virtual_key)
{
    return source ? source(virtual_key) : xni_system_key_down(virtual_key);
}
} // namespace

int xni_key_down(int key, const xni_key_state_source& source)
{
    bool want_shift = (key & XNI_KEY_SHIFT) != 0;
    // Shift must match both ways: 0x141 needs Shift held with key 0x41, while plain 0x41 answers 0
    // as long as Shift is held.
    if (is_down(source, kVirtualKeyShift) != want_shift)
        return 0;
    return is_down(source, key & 0xff) ? 1 : 0;
}

int xni_key_wait_release(int key, int wait, const xni_key_state_source& source)
{
    if (!wait)
        return xni_key_down(key, source);
    if (!xni_key_down(key, source))
        return 0;
    // A change of Shift also ends the wait, since the query then answers 0.
    while (xni_key_down(key, source))
        std::this_thread::yield(); // the other threads go on while the key is held
    return 1;
}
