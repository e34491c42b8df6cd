/*
 * Reads and edits settings that may differ from day to day, on top of an ini file held in m_file.
 * Dates are brought to one spelling before they become part of a section name, and a day is added
 * to the base section's Dates list when its section is first created. Edits pass through write,
 * which marks the file as changed, and the destructor saves a changed file. The range calls expand
 * into single days and repeat the one-day call for each.
 */
#include "libs/client/engines/dyn/c_dyn_ini.h"

#include "libs/client/engines/dyn/app_command_executer.h"

#include <algorithm>

namespace
{
const char* const DYN_INI_SOURCE = "Application/c_dyn_ini";

QNVString q(const std::string& text)
{
    return QNVString(text.c_str());
}
} // namespace

c_dyn_ini::c_dyn_ini()
{
    name = "c_dyn_ini";
}

c_dyn_ini::~c_dyn_ini()
{
    // write does not ask whether the file was opened, so both flags are needed: edits made after a
    // failed open are not saved.
    if (m_opened && m_changed)
        save();
}

bool c_dyn_ini::open(const std::string& file_name)
{
    m_file_name = file_name;
    m_opened = m_file.LoadFromFile(q(file_name));
    // Opening again forgets that earlier edits were unsaved, so call save first to keep them.
    m_changed = false;
    return m_opened;
}

bool c_dyn_ini::save()
{
    if (!m_opened)
        return false;
    // Cleared before the attempt: the destructor does not retry a failed save, and the caller
    // learns of it just from the result.
    m_changed = false;
    return m_file.SaveToFile(q(m_file_name));
}

std::string c_dyn_ini::normalised(const std::string& date_text)
{
    // Section names are matched as text, so "01-05-2007" has to become "1-5-2007" first. A text
    // that is no date turns into the present day.
    c_dyn_date date(date_text);
    return date.to_text();
}

std::string c_dyn_ini::section_of(const std::string& base, const std::string& date_text)
{
    return base + " " + date_text;
}

bool c_dyn_ini::has_dated_section(const std::string& base, const std::string& date_text) const
{
    return m_file.SectionExists(q(section_of(base, date_text)));
}

std::string c_dyn_ini::read(const std::string& base, const std::string& date_text, const std::string& key,
                            const std::string& fallback) const
{
    // An existing day's section answers alone: a key it lacks gives the default value, not
    // the default section's.
    const std::string dated = section_of(base, normalised(date_text));
    const std::string section = m_file.SectionExists(q(dated)) ? dated : base + " Default";
    return m_file.ReadString(q(section), q(key), q(fallback)).c_str();
}

bool c_dyn_ini::write(const std::string& section, const std::string& key, const std::string& value)
{
    if (!m_file.WriteString(q(section), q(key), q(value)))
    {
        error_msg(" %s(%d) : error : cannot write <%s> in section <%s>\n", DYN_INI_SOURCE, __LINE__, key.c_str(),
                  section.c_str());
        return false;
    }
    m_changed = true;
    return true;
}

bool c_dyn_ini::write_default(const std::string& base, const std::string& key, const std::string& value)
{
    return write(base + " Default", key, value);
}

void c_dyn_ini::register_date(const std::string& base, const std::string& date)
{
    // No check for a day already listed is made here; callers ask for the section before writing
    // and come here just for a new one. "1-5-2007" followed by "2-5-2007" gives "1-5-2007,
    // 2-5-2007".
    std::string dates = m_file.ReadString(q(base), "Dates", "").c_str();
    if (!dates.empty())
        dates += ", ";
    dates += date;
    write(base, "Dates", dates);
}

bool c_dyn_ini::write_dated(const std::string& base, const std::string& key, const std::string& value,
                            const std::string& date_text)
{
    const std::string date = normalised(date_text);
    // A refused entry leaves the file as it was: the day is listed once its section exists.
    const bool listed = has_dated_section(base, date);
    if (!write(section_of(base, date), key, value))
        return false;
    if (!listed)
        register_date(base, date);
    return true;
}

bool c_dyn_ini::range_days(const std::string& from, const std::string& to, std::vector<std::string>& days) const
{
    c_dyn_date day(from);
    c_dyn_date last(to);
    // A range whose end lies before its start yields no days and still counts as success.
    while (c_dyn_date::on_or_before(day, last))
    {
        // Tested before the push, so 366 days pass and a 367th refuses the whole range; the list
        // is emptied so that no part of it gets written. The limit also ends the loop should
        // next_day be unable to advance.
        if (static_cast<int>(days.size()) == kMaxRangeDays)
        {
            error_msg(" %s(%d) : error : date range <%s> to <%s> longer than %d days\n", DYN_INI_SOURCE, __LINE__,
                      from.c_str(), to.c_str(), kMaxRangeDays);
            days.clear();
            return false;
        }
        days.push_back(day.to_text());
        day.next_day();
    }
    return true;
}

bool c_dyn_ini::write_dated_range(const std::string& base, const std::string& key, const std::string& value,
                                  const std::string& from, const std::string& to)
{
    std::vector<std::string> days;
    if (!range_days(from, to, days))
        return false;
    bool ok = true;
    // The call stands left of && so that a failed day does not keep the later ones from being
    // written.
    for (const std::string& day : days)
        ok = write_dated(base, key, value, day) && ok;
    return ok;
}

bool c_dyn_ini::count_fits(int count, const std::string& section) const
{
    // The count is also the next free key: 9999 is the last one accepted and raises Count to
    // 10000, after which the section is full.
    if (count >= 0 && count < kMaxCount)
        return true;
    error_msg(" %s(%d) : error : Count %d of <%s> out of range\n", DYN_INI_SOURCE, __LINE__, count, section.c_str());
    return false;
}

bool c_dyn_ini::add(const std::string& base, const std::string& value)
{
    const std::string section = base + " Default";
    const int n = m_file.ReadString(q(section), "Count", "0").ToInt(0);
    if (!count_fits(n, section))
        return false;
    // With Count 2 the value goes under "2" and Count becomes 3. Writing the value first means
    // Count never covers a key whose write was refused.
    return write(section, std::to_string(n), value) && write(section, "Count", std::to_string(n + 1));
}

bool c_dyn_ini::add_dated(const std::string& base, const std::string& value, const std::string& date_text)
{
    const std::string date = normalised(date_text);
    // Has to be asked before the writes below, since they create the section and the day would
    // then never reach Dates.
    const bool listed = has_dated_section(base, date);
    const int n = QNVString(read(base, date, "Count", "0").c_str()).ToInt(0);
    const std::string section = section_of(base, date);
    if (!count_fits(n, section))
        return false;
    if (!write(section, std::to_string(n), value) || !write(section, "Count", std::to_string(n + 1)))
        return false;
    if (!listed)
        register_date(base, date);
    return true;
}

bool c_dyn_ini::add_dated_range(const std::string& base, const std::string& value, const std::string& from,
                                const std::string& to)
{
    std::vector<std::string> days;
    if (!range_days(from, to, days))
        return false;
    bool ok = true;
    // As in write_dated_range, each day is tried even after one has failed.
    for (const std::string& day : days)
        ok = add_dated(base, value, day) && ok;
    return ok;
}

bool c_dyn_ini::remove_dated_section(const std::string& base, const std::string& date_text)
{
    // The day stays in the Dates list; clean_up drops it there once the section is gone.
    if (!m_file.DeleteSection(q(section_of(base, date_text))))
        return false;
    m_changed = true;
    return true;
}

std::vector<std::string> c_dyn_ini::read_dates(const std::string& base) const
{
    std::vector<std::string> dates;
    const std::string text = m_file.ReadString(q(base), "Dates", "").c_str();
    // Splitting an empty text would give one empty date instead of none.
    if (text.empty())
        return dates;
    for (const std::string& piece : app_command_split(text, ','))
        dates.push_back(app_command_trim(piece));
    return dates;
}

void c_dyn_ini::write_dates(const std::string& base, const std::vector<std::string>& dates)
{
    std::string text;
    for (std::size_t i = 0; i < dates.size(); ++i)
        text += (i ? ", " : "") + dates[i];
    write(base, "Dates", text);
}

void c_dyn_ini::clean_up(const std::string& base)
{
    m_scratch = read_dates(base);
    std::vector<std::string> kept;
    for (const std::string& date : m_scratch)
    {
        // "Default" is no date and would parse as the present day; measured against a later
        // m_today it would count as past, and [S Default] would be deleted. The comparison is
        // strict, so the section of m_today itself stays.
        if (date != "Default" && c_dyn_date::before(c_dyn_date(date), m_today))
        {
            remove_dated_section(base, date);
            continue;
        }
        if (has_dated_section(base, date) && std::find(kept.begin(), kept.end(), date) == kept.end())
            kept.push_back(date);
    }
    // Dates is rewritten even when no day was dropped, so a clean-up normally leaves the file
    // marked as changed.
    write_dates(base, kept);
}
