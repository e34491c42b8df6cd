// c_settings_manager: the one holder of the client's settings and game data: the
// "m3d_app.ini" settings, the fonts, the installed version, the two language tables,
// the two club records, the card database, the tactics, the lists the servers send and
// the chat word filter. The program shell owns it and hands it to the states, screens and
// clients that read it.
#pragma once

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/c_event_list.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "libs/gamedata/wordfilter/c_word_filter.h"

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class QNVPackFile;
class c_settings_command_runner;
class c_settings_font_loader;
class c_settings_platform;
class c_xni_font;

class c_settings_manager : public c_xni_debug
{
public:
    c_settings_manager();
    ~c_settings_manager();
    c_settings_manager(const c_settings_manager&) = delete;
    c_settings_manager& operator=(const c_settings_manager&) = delete;

    // Set before init by the program shell. Data files are opened by name from the base
    // folder, else from the pack.
    void set_file_source(QNVPackFile* pack, const QNVString& base_folder);
    QNVPackFile* get_pack() const { return m_pack; }
    const QNVString& get_base_folder() const { return m_base_folder; }
    void set_font_loader(c_settings_font_loader* loader) { m_font_loader = loader; }
    void set_command_runner(c_settings_command_runner* runner) { m_command_runner = runner; }
    void set_platform(c_settings_platform* platform) { m_platform = platform; }
    c_settings_platform* get_platform() const { return m_platform; }

    // The start-up loads; 0 and ready when all succeed, 10000 when the languages, the
    // tactics or the card database fail.
    int init();
    // Releases the fonts and clears the ready flag; nothing without force while not ready.
    bool shutdown(int force);

    // The font of that name (case ignored), or none (logged).
    c_xni_font* get_font(const QNVString& name);
    // "7 <month 3> - 18:45" for "2005-03-07 18:45:00"; a stamp without day or month
    // comes back unchanged.
    QNVString format_server_date(const QNVString& stamp) const;
    QNVString format_today() const;
    void set_message_of_the_day(const QNVString& header, const QNVString& text);
    // True once, when the message of the day is still to be shown.
    bool take_first_visit_flag();
    void set_server_command(const QNVString& text);
    void run_server_command();
    // Opens "manual.htm" beside the program with the shell.
    int shell_open_path();

    // The tactic of that name (case ignored); the first tactic when there is no such name.
    const c_tactic* get_tactic_or_first(const QNVString& name) const;
    // The tactic of the own club, or of a given club (the first tactic without a club).
    const c_tactic* get_own_tactic() const;
    const c_tactic* get_club_tactic(const c_account_data* club) const;
    // True once, when the own club no longer lacks competition score.
    bool take_competition_notice();

    // The load steps of init.
    void load_settings();
    void load_fonts();
    void release_fonts();
    void load_version();
    bool load_languages();
    bool load_word_filter();
    bool load_tactics();
    bool load_database();

    // Members in declaration order; the screens and clients read them directly.
    c_account_data m_own_club;
    c_account_data m_opponent_club;
    SoccerDatabase m_database;
    c_tactics_table m_tactics;
    QNVLanguages m_main_texts;
    QNVLanguages m_card_texts;
    QNVString m_curlanguage;
    QNVString m_server_address;
    int m_server_port;
    c_lobby_list m_lobby_lists;
    c_world_list m_world_list;
    c_event_list m_event_list;
    c_ticket_list m_ticket_list;
    c_word_filter m_word_filter;
    int m_installed_version;
    int m_graphics_quality;
    QNVString m_background_file;
    unsigned char m_background_enabled;
    QNVString m_complex_file;
    unsigned char m_complex_enabled;
    float m_complex_rotate_speed;
    QNVString m_motd_header;
    QNVString m_motd_text;
    unsigned char m_motd_shown;
    QNVString m_server_command;
    unsigned char m_competition_notice_shown;
    unsigned char m_closed_by_server;
    QNVStringList m_font_files; // values: owned c_xni_font*
    QNVStringList m_font_names;

private:
    QNVStream* open_data_file(const char* path) const;
    bool load_language_table(const char* path, QNVLanguages& table);

    QNVPackFile* m_pack;
    QNVString m_base_folder;
    c_settings_font_loader* m_font_loader;
    c_settings_command_runner* m_command_runner;
    c_settings_platform* m_platform;
};
