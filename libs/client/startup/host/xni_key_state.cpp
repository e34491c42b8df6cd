/*
 * Reports every key as up; the host build queries no keyboard.
 */
#include "libs/client/startup/xni_keys.h"

bool xni_system_key_down(int)
{
    return false;
}
