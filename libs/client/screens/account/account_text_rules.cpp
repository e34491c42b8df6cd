// The checks the account panels run on typed texts before any request leaves.
#include "libs/client/screens/account/c_menu_account_main.h"

#include "libs/foundation/text/QNVString.h"

namespace
{
const int kMaxLoginLength = 20;
const int kMaxEmailLength = 75;

bool is_login_char(char c)
{
    // The ranges leave out space, double quote, apostrophe and semicolon, as well as control and
    // non-ASCII characters. A semicolon would end a key=value pair early in the request text.
    return c == '!' || (c >= '#' && c <= '&') || (c >= '(' && c <= ':') || (c >= '<' && c <= '~');
}

bool all_login_chars(const QNVString& text)
{
    for (int i = 0; i < text.Length(); ++i)
        if (!is_login_char(text[i]))
            return false;
    return true;
}
} // namespace

bool c_menu_account_main::is_valid_login_text(const QNVString& text)
{
    return text.Length() >= 1 && text.Length() <= kMaxLoginLength && all_login_chars(text);
}

bool c_menu_account_main::is_valid_email(const QNVString& text)
{
    const int at = text.Find('@');
    // Requires exactly one '@' with at least one character before it: "@host" gives at = 0 and
    // fails.
    if (at <= 0 || text.Find('@', at + 1) >= 0)
        return false;
    if (text.Find('.') <= 0)
        return false;
    if (text.Find("@.") >= 0 || text.Find("..") >= 0 || text.Find(".@") >= 0)
        return false;
    return text.Length() <= kMaxEmailLength && all_login_chars(text);
}

bool c_menu_account_main::contains_admin(const QNVString& text)
{
    // Lowering the text first makes "MyAdmin1" match too.
    return text.ToLower().Find("admin") >= 0;
}
