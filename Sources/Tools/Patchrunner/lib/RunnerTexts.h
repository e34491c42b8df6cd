// The runner's language texts: the sections it reads and its built-in defaults.
#pragma once

class UpdateTexts;

extern const char* const kRunnerSection;   // "scripter"
extern const char* const kUpdaterSection;  // "updater"

// Registers the English default texts (at every start, before any text is read).
void RegisterRunnerDefaultTexts(UpdateTexts& aTexts);
