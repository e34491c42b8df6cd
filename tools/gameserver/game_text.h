#pragma once

// The servers' texts: "key=value;" pairs, no escaping. Requests are read into a map once,
// with their size, key count and value lengths checked first; replies are built in order.

#include <map>
#include <string>

// Limits on one request text; a text beyond them is refused as a whole.
const size_t game_text_max_length = 16384;
const size_t game_text_max_pairs = 64;
const size_t game_text_max_value = 8192;

struct game_text
{
    std::map<std::string, std::string> values;
    // Reads aText; false (and nothing kept) when it breaks a limit or a pair has no '='
    // or no ending ';'.
    bool parse(const std::string& aText);
    bool has(const std::string& aKey) const { return values.count(aKey) != 0; }
    std::string get(const std::string& aKey) const;
    // The value as a decimal number, aDefault when missing, not a number or beyond an int.
    int number(const std::string& aKey, int aDefault = 0) const;
};

// Builds "key=value;" texts in the order of the calls.
class game_reply
{
public:
    game_reply& add(const std::string& aKey, const std::string& aValue);
    game_reply& add(const std::string& aKey, int aValue);
    const std::string& text() const { return mText; }

private:
    std::string mText;
};

// "error=N;" alone.
std::string game_error(int aCode);
// A value may hold no ';' and no '=' (it would end or split the pair), nor ',' or ':'
// where it sits inside a list; names and chat lines are checked with this.
bool game_text_is_plain(const std::string& aValue, size_t aMaxLength);

// A decimal number of an int's range in aText (an optional '-' and digits only), or aDefault.
int game_int(const std::string& aText, int aDefault = 0);

// Club names follow the store's rule (ASCII letters alike whatever their case): "Selfie" and
// "SELFIE" are one club in every lobby, trade and list of the servers.
bool game_same_name(const std::string& aFirst, const std::string& aSecond);
struct game_name_less
{
    bool operator()(const std::string& aFirst, const std::string& aSecond) const;
};
