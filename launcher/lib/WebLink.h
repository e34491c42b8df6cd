// Opening of web links shown by the result page. Link texts come from the update
// server or the language file, so only web addresses are handed to the shell: a
// local path or program name would otherwise be run.
#pragma once

#include "foundation/text/QNVString.h"

#include <functional>

// True for a text starting with "http://" or "https://" (any letter case) and holding
// no blank or control character.
bool IsWebAddress(const QNVString& aText);

// Opens a web address in the user's browser; false (and nothing opened) for any other
// text or when the shell refuses.
bool OpenWebLink(const QNVString& aText);

// Replaces the shell call (tests); null restores it. Called only for web addresses.
void SetWebLinkOpener(std::function<bool(const QNVString&)> aOpener);
