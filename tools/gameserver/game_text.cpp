#include "tools/gameserver/game_text.h"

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
    const std::string v = get(aKey);
    if (v.empty() || v.size() > 10)
        return aDefault;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    return (*end != '\0') ? aDefault : static_cast<int>(n);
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
    for (char c : aValue)
        if (c == ';' || c == '=' || c == ',' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}
