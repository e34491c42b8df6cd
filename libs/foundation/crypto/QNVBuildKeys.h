// The keys shared by every program and the data tool. They are build settings
// (compile definitions of the foundation library); code reads them only here and in
// QNVScrambleKey.h.
#pragma once

#if !defined(KV_SCRAMBLE_KEY) || !defined(KV_BLOWFISH_KEY)
#error "KV_SCRAMBLE_KEY and KV_BLOWFISH_KEY come from the foundation library's build settings"
#endif

#include "libs/foundation/streams/QNVScrambleKey.h"

// The Blowfish key text of enciphered resources.
inline constexpr const char* kQNVBlowfishKey = KV_BLOWFISH_KEY;
