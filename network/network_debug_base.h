#pragma once

// Base of the network classes. The game client's build carries the logging base (object
// name, initialised state); the launcher's build has no logging base, only the state.

#if defined(KV_VARIANT_LAUNCHER)

class network_debug_base
{
public:
    bool is_initialized() const { return mInitialized; }
    void set_initialized() { mInitialized = true; }
    void set_uninitialized() { mInitialized = false; }
    void set_object_name(const char*) {}

private:
    bool mInitialized = false;
};

#else

#include "foundation/log/c_xni_debug.h"

class network_debug_base : public c_xni_debug
{
public:
    void set_initialized() { state = 1; }
    void set_object_name(const char* aName) { name = aName; }
};

#endif
