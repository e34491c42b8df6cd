#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/network/network_scramble.h"

// Server text: pairs "key=value;" in any order, no escaping (a value cannot hold ';').
// Returns the value of aKey, or an empty text when the key is missing or no ';' follows
// its value. A key matches only at the start of the text or right after a ';', so "id" is
// not found inside "pid=5;".
QNVString get_key_value(const QNVString& aText, const QNVString& aKey);
