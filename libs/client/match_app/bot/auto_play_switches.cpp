#include "libs/client/match_app/bot/auto_play_switches.h"

#include <cstring>

auto_play_switches auto_play_switches_from_command_line(const char* command_line)
{
    auto_play_switches switches;
    const char* at = command_line ? std::strstr(command_line, "-autoplay") : nullptr;
    if (!at)
        return switches;
    const char* word = at + std::strlen("-autoplay");
    if (*word != '\0' && *word != ' ')
        return switches;
    switches.on = true;
    switches.log_file = true;
    while (*word == ' ')
        ++word;
    switches.verbose = std::strncmp(word, "verbose", 7) == 0 && (word[7] == '\0' || word[7] == ' ');
    return switches;
}
