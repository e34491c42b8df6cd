// c_dyn_ini: a settings file that keeps values per calendar day. For a base section S it
// holds [S] with key Dates (the days in use, joined by ", "), the default section
// [S Default] and any number of dated sections [S d-m-y]; list-style values are the keys
// "0", "1", ... counted by Count. A file that was opened and changed is written back when
// the object goes.
#pragma once

#include "libs/client/engines/dyn/c_dyn_date.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <string>
#include <vector>

class c_dyn_ini : public c_xni_debug
{
public:
    // The longest range of days one write covers; a longer one is refused.
    static const int kMaxRangeDays = 366;
    // The most numbered values one section holds.
    static const int kMaxCount = 10000;

    c_dyn_ini();
    ~c_dyn_ini();
    c_dyn_ini(const c_dyn_ini&) = delete;
    c_dyn_ini& operator=(const c_dyn_ini&) = delete;

    // True when the file was read from disk; the name is kept either way.
    bool open(const std::string& file_name);
    bool is_open() const { return m_opened; }
    // Writes the lines back now (done on destruction when something changed).
    bool save();

    // The day clean_up measures against (normally the present one).
    void set_today(const std::string& date_text) { m_today.set_from_text(date_text); }

    bool has_dated_section(const std::string& base, const std::string& date_text) const;
    // The key from the day's section when it exists, else from the default section; a missing
    // key gives the default (no fall-back per key). Lines that are no entry are passed over.
    std::string read(const std::string& base, const std::string& date_text, const std::string& key,
                     const std::string& fallback) const;

    bool write_default(const std::string& base, const std::string& key, const std::string& value);
    bool write_dated(const std::string& base, const std::string& key, const std::string& value,
                     const std::string& date_text);
    bool write_dated_range(const std::string& base, const std::string& key, const std::string& value,
                           const std::string& from, const std::string& to);

    bool add(const std::string& base, const std::string& value);
    bool add_dated(const std::string& base, const std::string& value, const std::string& date_text);
    bool add_dated_range(const std::string& base, const std::string& value, const std::string& from,
                         const std::string& to);

    // The date text is taken as it stands (not normalised).
    bool remove_dated_section(const std::string& base, const std::string& date_text);

    std::vector<std::string> read_dates(const std::string& base) const;
    void write_dates(const std::string& base, const std::vector<std::string>& dates);
    // Drops past days with their sections and days whose section is gone or listed twice.
    void clean_up(const std::string& base);

    QNVIniFile& file() { return m_file; }

private:
    static std::string normalised(const std::string& date_text);
    static std::string section_of(const std::string& base, const std::string& date_text);
    // False (logged) for a count a numbered value cannot follow.
    bool count_fits(int count, const std::string& section) const;
    void register_date(const std::string& base, const std::string& date);
    bool write(const std::string& section, const std::string& key, const std::string& value);
    // The days from..to, both included; false (logged) when the range is longer than allowed.
    bool range_days(const std::string& from, const std::string& to, std::vector<std::string>& days) const;

    std::vector<std::string> m_scratch;
    c_dyn_date m_today;
    QNVIniFile m_file;
    std::string m_file_name;
    bool m_opened = false;
    bool m_changed = false;
};
