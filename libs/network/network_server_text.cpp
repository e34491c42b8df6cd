#include "libs/network/network_server_text.h"

#include <cstring>

namespace
{
bool starts_pair_after(char aPrevious)
{
    return aPrevious == ';' || aPrevious == ' ' || aPrevious == '\t' || aPrevious == '\r' ||
           aPrevious == '\n';
}
}

QNVString get_key_value(const QNVString& aText, const QNVString& aKey)
{
    const char* text = aText.c_str();
    const int length = aText.Length();
    const char* key = aKey.c_str();
    const int key_length = aKey.Length();
    if (key_length == 0)
        return QNVString();
    // A pair starts at the text's start, right after a ';' or after white space (servers
    // may write "error=0; list=..."); "key=" anywhere else is the tail of another key
    // ("id=" inside "pid=") or part of a value.
    for (int pos = 0; pos + key_length < length; ++pos)
    {
        if (pos > 0 && !starts_pair_after(text[pos - 1]))
            continue;
        if (std::memcmp(text + pos, key, static_cast<size_t>(key_length)) != 0 ||
            text[pos + key_length] != '=')
            continue;
        int start = pos + key_length + 1;
        for (int end = start; end < length; ++end)
            if (text[end] == ';')
                return QNVString(text + start, end - start);
        return QNVString();
    }
    return QNVString();
}
