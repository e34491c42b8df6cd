// Opening of web links shown by the result page; only web addresses (IsWebAddress)
// are handed to the shell.
#pragma once

#include "libs/update/WebAddress.h"

#include <functional>

// Opens a web address in the user's browser; false (and nothing opened) for any other
// text or when the shell refuses.
bool OpenWebLink(const QNVString& aText);

// Replaces the shell call (tests); null restores it. Called only for web addresses.
void SetWebLinkOpener(std::function<bool(const QNVString&)> aOpener);
