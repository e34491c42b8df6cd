// Values the lobby client reads from server texts and writes into its own texts.
#pragma once

#include "libs/foundation/text/QNVString.h"

// A value put into an outgoing text: ';' would end the pair early and let the value add
// keys of its own, so it is left out.
QNVString lobby_text_value(const QNVString& aValue);
// An integer value of a server text within aMin..aMax; aDefault when the key is missing
// or holds no number; false when the number is out of range.
bool lobby_read_int(const QNVString& aText, const char* aKey, int aDefault, int aMin, int aMax, int& aValue);
// A name of a server text that fits the name fields; false for an overlong one.
bool lobby_read_name(const QNVString& aText, const char* aKey, QNVString& aName);
// The reply's "error" (600 when the key is missing or holds no number).
int lobby_read_error(const QNVString& aText);

class c_account_data;
class SoccerDatabase;

// A club text read into a record only when it reads whole: it is tried on a scratch record
// first, as a refused text leaves a record half changed.
bool lobby_read_club(c_account_data& aClub, const QNVString& aText,
                     bool (c_account_data::*aReader)(const QNVString&));
