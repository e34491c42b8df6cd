// The launcher's language texts: the section it reads and its built-in English
// defaults, registered at every start so that a missing or partial language file
// still leaves every text of the launcher filled.
#pragma once

#include "libs/update/UpdateTexts.h"

constexpr const char* kLauncherSection = kUpdaterSection;
// The launcher's own version, shown in the banner and in failure reports.
extern const char* const kLauncherVersion; // "2.2"

void RegisterLauncherDefaultTexts(UpdateTexts& aTexts);
