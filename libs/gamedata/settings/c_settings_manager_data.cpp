// The game-data side of the settings manager: the start-up order and the word filter,
// tactics and card database load steps.
#include "libs/gamedata/settings/c_settings_manager.h"

#include "libs/gamedata/cards/card_tables.h"

#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/system/QNVResult.h"

#include <memory>

// Runs the load steps in a fixed order and stops at the first one that counts. A missing word
// filter is not fatal, since its result is dropped, but languages, tactics and the database each
// end the start with kFailure. The state becomes 1 only after all of them have passed, so a failed
// start leaves it untouched.
int c_settings_manager::init()
{
    load_settings();
    load_fonts();
    load_version();
    load_word_filter();
    if (!load_languages())
        return kFailure;
    if (!load_tactics())
        return kFailure;
    if (!load_database())
        return kFailure;
    // Both clubs keep a pointer to this manager's own database, handed over only once
    // load_database has filled it.
    m_own_club.set_database(&m_database);
    m_opponent_club.set_database(&m_database);
    state = 1;
    return 0;
}

bool c_settings_manager::load_word_filter()
{
    const char* path = "data\\wordfilter.dat";
    std::unique_ptr<QNVStream> stream(open_data_file(path));
    if (!stream)
    {
        error_msg("ERROR - load_tactics(Unable to open file %s)\n", path);
        return false;
    }
    if (!m_word_filter.load(stream.get()))
    {
        error_msg("ERROR - load_tactics(Unable to load script %s)\n", path);
        return false;
    }
    return true;
}

// The checks run from the file inwards: open, parse, find the "tactics" element, then let the
// table judge its content. Any failure is reported and returned, and init then gives up, so after
// a successful start the table holds at least one tactic.
bool c_settings_manager::load_tactics()
{
    const char* path = "data\\tactics.dat";
    std::unique_ptr<QNVStream> stream(open_data_file(path));
    if (!stream)
    {
        error_msg("ERROR - load_tactics(Unable to open file %s)\n", path);
        return false;
    }
    QNVMLRoot document;
    const bool parsed = document.LoadFromStreamNamed(stream.get(), path);
    stream.reset();
    if (!parsed)
    {
        error_msg("ERROR - load_tactics(Unable to load script %s)\n", path);
        return false;
    }
    const QNVMLElement* tactics = document.Root()->FindChild("tactics");
    if (!tactics)
    {
        error_msg("ERROR - load_tactics(No TACTICS ELEMENT in SCRIPT %s - %s)\n", path,
                  document.ErrorText().c_str());
        return false;
    }
    if (!m_tactics.load(tactics))
    {
        error_msg("ERROR - load_tactics(Unable to load tactics from SCRIPT %s - %s)\n", path,
                  document.ErrorText().c_str());
        return false;
    }
    return true;
}

bool c_settings_manager::load_database()
{
    int count = 0;
    const card_table* tables = card_tables(count);
    // Each row pairs a file name with a c_card_database-style member loader, called on m_database.
    // A file that can't be opened ends the load, while one that its loader refuses is only
    // reported and the next row follows.
    for (int i = 0; i < count; ++i)
    {
        const QNVString path = QNVString("data\\") + tables[i].file;
        std::unique_ptr<QNVStream> stream(open_data_file(path.c_str()));
        if (!stream)
        {
            error_msg("ERROR - load_database(Unable to open file %s)\n", path.c_str());
            return false;
        }
        if (!(m_database.*tables[i].loader)(stream.get()))
            error_msg("ERROR - load_database(Unable to load file %s)\n", path.c_str());
    }
    // Runs after the loop, when every table has been through its loader. A failure here is
    // reported but still counts as loaded.
    if (!m_database.applylanguage(&m_card_texts, &m_main_texts))
        error_msg("ERROR - applylanguage(Unable to apply all language strings)\n");
    return true;
}

const c_tactic* c_settings_manager::get_own_tactic() const
{
    return get_club_tactic(&m_own_club);
}

// A null club gets the first tactic, the same answer as a club whose tactic name is unknown.
const c_tactic* c_settings_manager::get_club_tactic(const c_account_data* club) const
{
    return club ? get_tactic_or_first(club->tactic) : m_tactics.get(0);
}

// Answers true once and sets the flag. A club that lacks its competition score gets false without
// the flag being set, so a later call can still answer true.
bool c_settings_manager::take_competition_notice()
{
    if (m_competition_notice_shown || m_own_club.lacks_competition_score())
        return false;
    m_competition_notice_shown = 1;
    return true;
}

const c_tactic* c_settings_manager::get_tactic_or_first(const QNVString& tactic_name) const
{
    // An unknown name gives -1, which becomes index 0. The result is null only when the table is
    // empty.
    const int index = m_tactics.find_by_name(tactic_name);
    return m_tactics.get(index < 0 ? 0 : index);
}
