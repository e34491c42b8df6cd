/*
 * Turns "key=value;" texts into a map and back, and compares club names without regard to ASCII
 * case. A request goes through parse first; get and number then read the map, number handing its
 * text to game_int, which falls back to the caller's default. Replies are appended pair by pair in
 * call order, with values written as given. Name equality is derived from the ordering, so a map
 * sorted by it and a direct comparison agree.
 */
#include "tools/gameserver/game_text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

bool game_text::parse(const std::string& aText)
{
    values.clear();
    if (aText.size() > game_text_max_length)
        return false;
    size_t at = 0;
    while (at < aText.size())
    {
        const size_t end = aText.find(';', at);
        if (end == std::string::npos)
            break; // an unended tail is ignored, as the client's reader does
        const size_t equals = aText.find('=', at);
        // An '=' beyond the ';' belongs to a later pair: in "a;b=1;" the ';' is at 1 and the '='
        // at 3, so the text is refused.
        if (equals == std::string::npos || equals > end)
        {
            values.clear();
            return false;
        }
        if (values.size() >= game_text_max_pairs || end - equals - 1 > game_text_max_value)
        {
            values.clear();
            return false;
        }
        const std::string key = aText.substr(at, equals - at);
        if (values.count(key) == 0) // the first pair of a key counts, as for the client
            values[key] = aText.substr(equals + 1, end - equals - 1);
        at = end + 1;
    }
    return true;
}

std::string game_text::get(const std::string& aKey) const
{
    const auto found = values.find(aKey);
    return found == values.end() ? std::string() : found->second;
}

int game_text::number(const std::string& aKey, int aDefault) const
{
    return game_int(get(aKey), aDefault);
}

int game_int(const std::string& aText, int aDefault)
{
    // A leading '-' is not counted as a digit, so "-" alone gives the default. Ten digits at most
    // keep strtoll within long long; "2147483648" passes here and is turned away by the range
    // check below.
    const size_t digits = aText.size() - (!aText.empty() && aText[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10 || aText.find_first_not_of("0123456789", aText.size() - digits) != std::string::npos)
        return aDefault;
    const long long n = std::strtoll(aText.c_str(), nullptr, 10);
    return n < INT_MIN || n > INT_MAX ? aDefault : static_cast<int>(n);
}

namespace
{
// SQLite's NOCASE folding: ASCII letters only.
char folded(char aChar)
{
    return aChar >= 'A' && aChar <= 'Z' ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}
} // namespace

bool game_same_name(const std::string& aFirst, const std::string& aSecond)
{
    return !game_name_less()(aFirst, aSecond) && !game_name_less()(aSecond, aFirst);
}

bool game_name_less::operator()(const std::string& aFirst, const std::string& aSecond) const
{
    return std::lexicographical_compare(aFirst.begin(), aFirst.end(), aSecond.begin(), aSecond.end(),
                                        [](char a, char b)
                                        {
                                            // Compared as unsigned, so bytes above 127 sort after
                                            // ASCII whether or not char is signed.
                                            return static_cast<unsigned char>(folded(a)) <
                                                   static_cast<unsigned char>(folded(b));
                                        });
}

game_reply& game_reply::add(const std::string& aKey, const std::string& aValue)
{
    mText += aKey;
    mText += '=';
    mText += aValue;
    mText += ';';
    return *this;
}

game_reply& game_reply::add(const std::string& aKey, int aValue)
{
    return add(aKey, std::to_string(aValue));
}

std::string game_error(int aCode)
{
    return "error=" + std::to_string(aCode) + ";";
}

bool game_text_is_plain(const std::string& aValue, size_t aMaxLength)
{
    if (aValue.size() > aMaxLength)
        return false;
    // Bytes of 128 and above pass, so UTF-8 letters are allowed.
    for (char c : aValue)
        if (c == ';' || c == '=' || c == ',' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}
