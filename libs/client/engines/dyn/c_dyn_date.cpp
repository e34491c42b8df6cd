/*
 * Holds a calendar day as local broken-down time. Parsing and stepping change the fields and let
 * normalise carry overflow through mktime, while a text that cannot be used falls back to the
 * present time. Comparison looks at year, month and day alone, so two moments of one day are
 * equal.
 */
#include "libs/client/engines/dyn/c_dyn_date.h"

#include "libs/client/engines/dyn/app_command_executer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// A piece read as an integer, 0 when it does not start as one.
int piece_value(const std::string& piece)
{
    return std::atoi(app_command_trim(piece).c_str());
}

int compare(const c_dyn_date& a, const c_dyn_date& b)
{
    if (a.year() != b.year())
        return a.year() < b.year() ? -1 : 1;
    if (a.month() != b.month())
        return a.month() < b.month() ? -1 : 1;
    if (a.day() != b.day())
        return a.day() < b.day() ? -1 : 1;
    return 0;
}
} // namespace

c_dyn_date::c_dyn_date()
{
    set_now();
}

void c_dyn_date::set_now()
{
    m_value = std::time(nullptr);
    const std::tm* local = std::localtime(&m_value);
    if (local)
        m_time = *local;
    else
        std::memset(&m_time, 0, sizeof(m_time));
}

bool c_dyn_date::normalise()
{
    // -1 lets mktime work out daylight saving for the new day; a flag left from the old day could
    // shift the hour.
    m_time.tm_isdst = -1;
    const std::time_t value = std::mktime(&m_time);
    if (value == static_cast<std::time_t>(-1))
        return false;
    m_value = value;
    return true;
}

void c_dyn_date::set_from_text(const std::string& text)
{
    const std::vector<std::string> pieces = app_command_split(text, '-');
    if (pieces.size() == 3)
    {
        std::memset(&m_time, 0, sizeof(m_time));
        m_time.tm_mday = piece_value(pieces[0]);
        // tm counts months from 0 and years from 1900: "1-5-2007" stores month 4 and year 107.
        m_time.tm_mon = piece_value(pieces[1]) - 1;
        m_time.tm_year = piece_value(pieces[2]) - 1900;
        m_time.tm_hour = 1;
        m_time.tm_min = 1;
        m_time.tm_sec = 1;
        if (normalise())
            return;
    }
    set_now();
}

const std::string& c_dyn_date::to_text()
{
    // The returned reference points into this object and its text changes with the next call.
    m_text = std::to_string(day()) + "-" + std::to_string(month()) + "-" + std::to_string(year());
    return m_text;
}

void c_dyn_date::next_day()
{
    // 31 January becomes 32 and normalises to 1 February; a refused step is taken back.
    ++m_time.tm_mday;
    if (!normalise())
        --m_time.tm_mday;
}

bool c_dyn_date::on_or_before(const c_dyn_date& a, const c_dyn_date& b)
{
    return compare(a, b) <= 0;
}

bool c_dyn_date::before(const c_dyn_date& a, const c_dyn_date& b)
{
    return compare(a, b) < 0;
}
