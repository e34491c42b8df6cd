// Which link texts are web addresses. Links come from the update server or the language
// file, so only web addresses are handed to the shell: a local path or program name
// would otherwise be run.
#pragma once

#include "libs/foundation/text/QNVString.h"

// True for a text starting with "http://" or "https://" (any letter case), with more
// after it, and holding no blank or control character.
bool IsWebAddress(const QNVString& aText);
