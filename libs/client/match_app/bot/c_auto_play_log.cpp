/*
 * Holds two independent outputs for the bot's lines: a short timed history in memory and a series
 * of numbered files. The history is trimmed by count when a line is added and by age when it is
 * read. The file is opened and closed for every write, and a new one is chosen when there is none
 * yet or the current one has taken its share of writes.
 */
#include "libs/client/match_app/bot/c_auto_play_log.h"

namespace
{
const float kHistorySeconds = 10.0f;
const int kNameTries = 1000;

bool exists(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}
} // namespace

c_auto_play_log::c_auto_play_log()
    : m_writes(0)
{
}

c_auto_play_log::~c_auto_play_log() {}

void c_auto_play_log::add_history(const char* text, float now)
{
    // Refreshing the newest line's time keeps the queue ordered by time, which lets history_text
    // stop at the first line young enough.
    if (!m_history.empty() && m_history.back().text == text)
    {
        m_history.back().time = now;
        return;
    }
    if (m_history.size() >= static_cast<size_t>(kHistoryLines))
        m_history.pop_front();
    m_history.push_back({text, now});
}

std::string c_auto_play_log::history_text(float now, size_t capacity)
{
    while (!m_history.empty() && now - m_history.front().time > kHistorySeconds)
        m_history.pop_front();
    std::string out;
    for (const line& l : m_history)
    {
        if (!out.empty())
            out += '\n';
        out += l.text;
    }
    if (out.size() > capacity)
        out.resize(capacity);
    return out;
}

bool c_auto_play_log::open_next()
{
    // Clearing the name first means that after a failure the next write searches for a file again.
    m_file_name.clear();
    m_writes = 0;
    for (int i = 0; i < kNameTries && m_number; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Autoplay%06d.log", m_number() % 1000000);
        const std::string path = m_folder.empty() ? name : m_folder + "/" + name;
        if (exists(path))
            continue;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A name that is free but cannot be created ends the search at once; the remaining tries
        // are for names already taken.
        if (!f)
            return false;
        // The empty file left behind claims the name, and write_file then appends to it.
        std::fclose(f);
        m_file_name = path;
        return true;
    }
    return false;
}

bool c_auto_play_log::write_file(const char* text)
{
    if (m_file_name.empty() || m_writes >= kWritesPerFile)
        if (!open_next())
            return false;
    std::FILE* f = std::fopen(m_file_name.c_str(), "ab");
    if (!f)
        return false;
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    std::fprintf(f, "%s", text);
    std::fclose(f);
    ++m_writes;
    return true;
}
