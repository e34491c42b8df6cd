#pragma once

// The language of the server's own texts: the closed world's message and the message of the
// day. A client names its region ("lng") only in the world-list request; the log-in that
// brings the message of the day names none. The local server serves the clients of one
// machine, which share a language, so the region last named stands for the house: Dutch for
// NL and BENL, German for DE, English for every other region and before any was named.

#include <atomic>
#include <string>

class house_language
{
public:
    enum language
    {
        english,
        german,
        dutch
    };

    static language of_region(const std::string& aRegion);

    // A world-list request named aRegion (an empty one changes nothing).
    void heard(const std::string& aRegion);
    language current() const { return static_cast<language>(mLanguage.load()); }

private:
    std::atomic<int> mLanguage{english};
};

// The server's own texts in one language.
struct house_texts
{
    const char* closed_world;    // the message of the world shown unavailable
    const char* welcome_header;  // the message of the day's header
    const char* welcome_message; // and its text ("\\n" a line break, as the reply carries it)
};

const house_texts& house_texts_in(house_language::language aLanguage);
