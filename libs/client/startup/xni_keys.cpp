#include "libs/client/startup/xni_keys.h"

#include <thread>

namespace
{
const int kVirtualKeyShift = 0x10;
xni_key_state_source g_source = nullptr;

bool is_down(int virtual_key)
{
    return g_source ? g_source(virtual_key) : xni_system_key_down(virtual_key);
}
} // namespace

void xni_set_key_state_source(xni_key_state_source source)
{
    g_source = source;
}

int xni_key_down(int key)
{
    bool want_shift = (key & XNI_KEY_SHIFT) != 0;
    if (is_down(kVirtualKeyShift) != want_shift)
        return 0;
    return is_down(key & 0xff) ? 1 : 0;
}

int xni_key_wait_release(int key, int wait)
{
    if (!wait)
        return xni_key_down(key);
    if (!xni_key_down(key))
        return 0;
    while (xni_key_down(key))
        std::this_thread::yield(); // the other threads go on while the key is held
    return 1;
}
