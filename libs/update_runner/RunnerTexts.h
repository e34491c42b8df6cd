// The runner's language texts: the sections it reads and its built-in defaults.
#pragma once

#include "libs/update/UpdateTexts.h"

extern const char* const kRunnerSection; // "scripter"

// Registers the English default texts (at every start, before any text is read).
void RegisterRunnerDefaultTexts(UpdateTexts& aTexts);
