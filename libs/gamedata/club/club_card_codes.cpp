/*
 * Reads and writes card IDs as pairs of hexadecimal digits, where pair i starts at character 2 *
 * i.
 */
#include "libs/gamedata/club/club_card_codes.h"

#include "libs/foundation/log/c_xni_log.h"

QNVString club_code_padded(const QNVString& code, int pairs)
{
    // Only lengthens: "05" for three pairs becomes "050000", a longer code stays uncut.
    QNVString padded = code;
    while (padded.Length() < 2 * pairs)
        padded += "00";
    return padded;
}

int club_code_pair(const QNVString& code, int i)
{
    // Both digits must exist, so a lone last digit reads as 0.
    if (i < 0 || 2 * i + 1 >= code.Length())
        return 0;
    return QNVHexPairToByte(code.c_str() + 2 * i);
}

void club_code_append(QNVString& code, int card_id)
{
    code += QNVString::FromByteHex(static_cast<unsigned int>(card_id) & 0xFFu);
}

bool club_code_accepts(int card_id, const char* what)
{
    if (card_id >= 0 && card_id <= 255)
        return true;
    xni_error_msg("ERROR - %s(card id %d does not fit a card code)\n", what, card_id);
    return false;
}
