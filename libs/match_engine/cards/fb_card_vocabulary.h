// The four vocabulary tables of card effects (constant): exact (case-sensitive) names to ids;
// "invalid" and any unknown name give -1.
#pragma once

#include "libs/foundation/text/QNVString.h"

int lookup_card_type(const QNVString& text);
int lookup_side_effect(const QNVString& text);
int lookup_target(const QNVString& text);
int lookup_power_level(const QNVString& text);
