// The keys shared by every program and the data tool. They are build settings
// (compile definitions of the foundation library); code reads them only here.
#pragma once

#if !defined(KV_SCRAMBLE_KEY) || !defined(KV_BLOWFISH_KEY)
#error "KV_SCRAMBLE_KEY and KV_BLOWFISH_KEY come from the foundation library's build settings"
#endif

// The 8 key bytes of scrambled data files: stored byte = plain byte ^ key[position % 8].
inline constexpr int kQNVScrambleKeySize = 8;
inline constexpr unsigned char kQNVScrambleKey[] = {KV_SCRAMBLE_KEY};
static_assert(sizeof(kQNVScrambleKey) == kQNVScrambleKeySize, "the scramble key has 8 bytes");

// The Blowfish key text of enciphered resources.
inline constexpr const char* kQNVBlowfishKey = KV_BLOWFISH_KEY;
