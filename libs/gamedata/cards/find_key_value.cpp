/*
 * Scans the lines afresh on each call and skips those without '=', so a missing key and a key with
 * no value both give empty text.
 */
#include "libs/gamedata/cards/find_key_value.h"

#include "libs/foundation/text/QNVStringList.h"

QNVString find_key_value(const QNVStringList& aLines, const QNVString& aKey)
{
    for (int i = 0; i < aLines.Count(); ++i)
    {
        const QNVString line = aLines.Key(i).Trim();
        const int equals = line.Find('=');
        if (equals < 0)
            continue;
        if (line.SubString(0, equals).CompareNoCase(aKey) == 0)
            return line.SubString(equals + 1, line.Length());
    }
    return QNVString();
}
