/*
 * Chooses a wrapped row's length: for "ab cd ef" with four characters fitting, the row is "ab ".
 */
#include "libs/foundation/editing/text_wrap.h"

int text_wrap_row_length(const char* aRest, int aRemaining, int aFitted)
{
    int count = aFitted > 0 ? aFitted : 1;
    if (count < aRemaining)
    {
        int space = count - 1;
        while (space >= 1 && aRest[space] != ' ')
            --space;
        if (space >= 1)
            count = space + 1;
    }
    return count;
}
