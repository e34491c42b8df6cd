/*
 * Finds the first whole-key match in a text and copies what stands before the next semicolon.
 */
#include "tests/peers/peer_server_text.h"

std::string peer_text_value(const std::string& aText, const std::string& aKey)
{
    const std::string pattern = aKey + "=";
    for (size_t at = aText.find(pattern); at != std::string::npos; at = aText.find(pattern, at + 1))
    {
        // Skips a match inside a longer key: "name" in "surname=a;name=b;" gives "b".
        if (at > 0 && aText[at - 1] != ';')
            continue;
        const size_t start = at + pattern.size();
        const size_t end = aText.find(';', start);
        return end == std::string::npos ? std::string() : aText.substr(start, end - start);
    }
    return std::string();
}
