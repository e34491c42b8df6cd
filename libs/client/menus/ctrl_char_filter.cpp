/*
 * Accepts the ASCII digits only; the custom characters play no part.
 */
#include "libs/client/menus/ctrl_char_filter.h"

bool ctrl_takes_digit(unsigned char ch, const QNVString&)
{
    return ch >= '0' && ch <= '9';
}
