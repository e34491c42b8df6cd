#pragma once

// The network text scrambler that the servers speak: byte i is combined by exclusive-or
// with entry i mod 18 of a key table built on each call, every entry from its index by one
// fixed rule: (index * step + offset) mod 256. Step and offset are a build setting
// (KV_NET_SCRAMBLE_RULE, "step,offset"). Works in place; applying it twice restores the
// bytes; a scrambled text may hold zero bytes. Inline so that the scripted test peers use
// the very same routine. It hides texts from casual view only: it is no protection.

#ifndef KV_NET_SCRAMBLE_RULE
#define KV_NET_SCRAMBLE_RULE 0x35, 0x9D
#endif

const int network_scramble_table_size = 18;

inline void scramble_text(char* aBuffer, int aLength)
{
    if (aBuffer == nullptr || aLength <= 0)
        return;
    const unsigned int rule[2] = {KV_NET_SCRAMBLE_RULE};
    unsigned char table[network_scramble_table_size];
    for (int i = 0; i < network_scramble_table_size; ++i)
        table[i] = static_cast<unsigned char>((static_cast<unsigned int>(i) * rule[0] + rule[1]) & 0xFF);
    for (int i = 0; i < aLength; ++i)
        aBuffer[i] = static_cast<char>(static_cast<unsigned char>(aBuffer[i]) ^
                                       table[i % network_scramble_table_size]);
}
