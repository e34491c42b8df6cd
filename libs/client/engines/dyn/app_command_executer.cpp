/*
 * Cuts a command text at '|' into pieces and a piece at ':' into name and argument, then calls the
 * handler registered under that name. run_list trims the pieces and feeds them to execute, which
 * looks the entry up with find and passes the argument on. The trim and split helpers stand
 * outside the class, as the date and settings code use them too.
 */
#include "libs/client/engines/dyn/app_command_executer.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"

namespace
{
const char* const EXECUTER_SOURCE = "Engines/App_CommandExecuter";
const char* const EXECUTER_HEADER = "Engines/App_CommandExecuter.h";

bool is_blank_or_control(char c)
{
    // The cast keeps bytes above 127 from going negative where char is signed, or they would be
    // trimmed as blanks.
    return static_cast<unsigned char>(c) <= ' ' || c == 127;
}
} // namespace

std::string app_command_trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && is_blank_or_control(text[first]))
        ++first;
    while (end > first && is_blank_or_control(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

std::vector<std::string> app_command_split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t at = text.find(delimiter, from);
        if (at == std::string::npos)
        {
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

int app_command_not_enough_parameters(int line)
{
    xni_debug_msg("%s(%d) Not enough parameters in command /n", EXECUTER_HEADER, line);
    return kFailure;
}

int App_CommandExecuter::run_list(const std::string& text)
{
    for (const std::string& raw : app_command_split(text, '|'))
    {
        const std::string piece = app_command_trim(raw);
        if (piece.empty() || piece[0] == '!')
            continue;
        // The status is dropped, so an unknown or failing command does not stop those after it.
        execute(piece);
    }
    return 0;
}

int App_CommandExecuter::execute(const std::string& item)
{
    const std::vector<std::string> pieces = app_command_split(item, ':');
    const std::string name = app_command_trim(pieces[0]);
    // Just the second piece counts: "a:b:c" calls a with "b", and "a" alone passes an empty
    // argument.
    const std::string arguments = pieces.size() > 1 ? app_command_trim(pieces[1]) : std::string();
    App_CommandRefference* entry = find(name);
    if (!entry)
    {
        xni_debug_msg("%s(%d) Command not found \"<%s>\" /n", EXECUTER_SOURCE, __LINE__, name.c_str());
        return kFailure;
    }
    return entry->call(arguments);
}

App_CommandRefference* App_CommandExecuter::find(const std::string& name) const
{
    // Walking down from the end is what lets a later entry hide an earlier one of the same name.
    for (std::size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i]->name == name)
            return m_entries[i].get();
    return nullptr;
}
