#pragma once

// Base of the network classes: the logging base (object name, initialised state), with
// the two setters the network classes use. Every program carries it; the network writes
// no log line of its own, so the launcher behaves as if it had none.

#include "libs/foundation/log/c_xni_debug.h"

class network_debug_base : public c_xni_debug
{
public:
    void set_initialized() { state = 1; }
    void set_object_name(const char* aName) { name = aName; }
};
