// The bot's log: the on-screen history (at most 30 lines, each with the engine time it was last
// written, a repeat of the newest line only refreshing it) and the log file "Autoplay%06d.log",
// a new one with an unused random number at the first write and after every 10001 writes.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

class c_auto_play_log
{
public:
    static const int kHistoryLines = 30;
    static const int kWritesPerFile = 10001;

    c_auto_play_log();
    ~c_auto_play_log();

    // Where the files go (the working folder when empty) and the draw of a file number.
    void set_folder(const std::string& folder) { m_folder = folder; }
    void set_number_source(std::function<int()> source) { m_number = std::move(source); }

    void add_history(const char* text, float now);
    // Drops the lines older than 10 seconds; the rest, oldest first, joined by new lines and cut
    // to the capacity.
    std::string history_text(float now, size_t capacity);
    size_t history_size() const { return m_history.size(); }

    // False when no file could be opened.
    bool write_file(const char* text);
    const std::string& file_name() const { return m_file_name; }

private:
    struct line
    {
        std::string text;
        float time;
    };

    bool open_next();

    std::deque<line> m_history;
    std::string m_folder;
    std::string m_file_name;
    std::function<int()> m_number;
    int m_writes;
};
