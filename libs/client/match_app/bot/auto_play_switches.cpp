/*
 * Turns the command line into the bot's switches with a small hand-written word scan. It finds the
 * main switch, then reads the space-separated words behind it until the line ends or a word starts
 * with a dash. Unknown words are skipped, and a null line or a missing switch gives the defaults.
 */
#include "libs/client/match_app/bot/auto_play_switches.h"

#include <cstdlib>
#include <cstring>

auto_play_switches auto_play_switches_from_command_line(const char* command_line)
{
    auto_play_switches switches;
    const char* at = command_line ? std::strstr(command_line, "-autoplay") : nullptr;
    if (!at)
        return switches;
    const char* word = at + std::strlen("-autoplay");
    // The switch must end here, so a longer word such as "-autoplayer" does not turn the bot on.
    if (*word != '\0' && *word != ' ')
        return switches;
    switches.on = true;
    switches.log_file = true;
    // The words after the switch, up to the next switch: "verbose", "text", "markers",
    // "seed=<number>".
    for (;;)
    {
        while (*word == ' ')
            ++word;
        const size_t length = std::strcspn(word, " ");
        if (length == 0 || *word == '-')
            break;
        // The length is compared as well because strncmp alone would also accept a longer word
        // that merely begins with this one.
        if (length == 7 && std::strncmp(word, "verbose", 7) == 0)
            switches.verbose = true;
        else if (length == 4 && std::strncmp(word, "text", 4) == 0)
            switches.text = true;
        else if (length == 7 && std::strncmp(word, "markers", 7) == 0)
            switches.markers = true;
        else if (length > 5 && length <= 15 && std::strncmp(word, "seed=", 5) == 0 &&
                 std::strspn(word + 5, "0123456789") == length - 5)
        {
            switches.seeded = true;
            switches.seed = static_cast<unsigned>(std::strtoul(word + 5, nullptr, 10));
        }
        word += length;
    }
    return switches;
}
