// The key of scrambled data files, a build setting: a compile definition of the foundation
// library and of the asset forge, which scrambles the files it writes.
#pragma once

#if !defined(KV_SCRAMBLE_KEY)
#error "KV_SCRAMBLE_KEY comes from the build settings"
#endif

// The 8 key bytes of scrambled data files: stored byte = plain byte ^ key[position % 8].
inline constexpr int kQNVScrambleKeySize = 8;
inline constexpr unsigned char kQNVScrambleKey[] = {KV_SCRAMBLE_KEY};
static_assert(sizeof(kQNVScrambleKey) == kQNVScrambleKeySize, "the scramble key has 8 bytes");
