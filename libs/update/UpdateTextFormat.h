// Formatting of language texts with values. The texts come from a file beside the
// program, so they are never handed to printf unchecked: a text whose conversions
// do not fit the values given is shown as it stands.
#pragma once

#include "libs/foundation/text/QNVString.h"

// aKinds names the values that follow, in order: 'd' an int, 's' a const char*.
// Each conversion of the text ("%d", "%s", "%i", "%u") takes the next value and
// must match its kind ("%u" and "%i" count as 'd'); "%%" is a percent sign. The text
// may use fewer values than given, never more or others; otherwise it comes back
// unchanged.
QNVString FormatUpdateText(const QNVString& aText, const char* aKinds, ...);
