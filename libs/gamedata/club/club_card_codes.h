// Card codes of the club: texts of two-hexadecimal-digit card IDs, one pair per slot,
// upper-case when written, "00" for an empty slot.
#pragma once

#include "libs/foundation/text/QNVString.h"

// The card ID of pair i of a code (0 past its end): two hexadecimal digits, any other
// character counting as 0.
int club_code_pair(const QNVString& code, int i);
// The code text with "00" appended until it holds at least that many pairs.
QNVString club_code_padded(const QNVString& code, int pairs);
// Appends one pair for a card ID (0 for an empty slot).
void club_code_append(QNVString& code, int card_id);
// Whether a card ID fits one pair of a code; an ID above 255 is refused and logged, as
// its low byte would name another card.
bool club_code_accepts(int card_id, const char* what);
