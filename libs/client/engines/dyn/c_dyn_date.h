// c_dyn_date: a calendar day of the dated settings, written day-month-year without leading
// zeros ("1-5-2007"). Out-of-range fields are normalised by the local calendar (32-1-2007 is
// 1-2-2007); a text that is no such date gives the present day.
#pragma once

#include <ctime>
#include <string>

class c_dyn_date
{
public:
    // The present local time.
    c_dyn_date();
    explicit c_dyn_date(const std::string& text) { set_from_text(text); }

    void set_from_text(const std::string& text);
    // "%d-%d-%d" of day, month and year; also kept as the date's text.
    const std::string& to_text();
    void next_day();

    // By year, then month, then day.
    static bool on_or_before(const c_dyn_date& a, const c_dyn_date& b);
    static bool before(const c_dyn_date& a, const c_dyn_date& b);

    int day() const { return m_time.tm_mday; }
    int month() const { return m_time.tm_mon + 1; }
    int year() const { return m_time.tm_year + 1900; }

private:
    void set_now();
    // Normalises m_time; false when the calendar cannot convert it.
    bool normalise();

    std::tm m_time;
    std::time_t m_value;
    std::string m_text;
};
