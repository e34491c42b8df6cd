#include "Sources/Client/Application/Startup/xni_keys.h"

bool xni_system_key_down(int)
{
    return false;
}
