// find_key_value: reads a key from a list of "key=value" lines, case ignored.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStringList;

// Each line is trimmed and split at its first '='; the value of the first line whose key
// part equals aKey ignoring case, else empty. The key part is not trimmed again.
QNVString find_key_value(const QNVStringList& aLines, const QNVString& aKey);
