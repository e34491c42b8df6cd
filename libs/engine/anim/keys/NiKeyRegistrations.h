// Fills the key function tables: every registered category and type, in the engine's
// registration order. Safe to call more than once (each entry is written once).
#pragma once

void NiRegisterAnimationKeys();
