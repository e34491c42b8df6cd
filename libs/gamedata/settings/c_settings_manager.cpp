// The settings side of the settings manager: ini settings, fonts, version, languages,
// dates, the message of the day, the server command and the manual.
#include "libs/gamedata/settings/c_settings_manager.h"

#include "libs/gamedata/settings/c_settings_services.h"

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <memory>

// The background flag and the complex file, flag and speed set here also serve as fallbacks for
// load_settings when the ini lacks those entries.
c_settings_manager::c_settings_manager()
    : m_server_port(0)
    , m_installed_version(0)
    , m_graphics_quality(0)
    , m_background_enabled(1)
    , m_complex_file("data\\menus\\complex\\complex.nif")
    , m_complex_enabled(1)
    , m_complex_rotate_speed(2.0f)
    , m_motd_shown(0)
    , m_competition_notice_shown(0)
    , m_closed_by_server(0)
    , m_pack(nullptr)
    , m_base_folder(".")
    , m_font_loader(nullptr)
    , m_command_runner(nullptr)
    , m_platform(nullptr)
{
    name = "c_settings_manager";
}

c_settings_manager::~c_settings_manager()
{
    shutdown(0);
    release_fonts(); // also the fonts of a start-up that never became ready
}

void c_settings_manager::set_file_source(QNVPackFile* pack, const QNVString& base_folder)
{
    // The pack is kept as a bare pointer and must stay alive as long as data files are opened
    // through it.
    m_pack = pack;
    m_base_folder = base_folder;
}

QNVStream* c_settings_manager::open_data_file(const char* path) const
{
    // The caller owns the returned stream.
    return QNVOpenFile(path, m_pack, m_base_folder, true);
}

bool c_settings_manager::shutdown(int force)
{
    // state is 1 while the manager is ready, so a second call without force returns false and does
    // nothing.
    if (force == 0 && state != 1)
        return false;
    release_fonts();
    state = 0;
    return true;
}

void c_settings_manager::load_settings()
{
    QNVIniFile ini;
    // Without the ini the members keep the values they had. The language and the default server
    // host come from the platform, so set_platform has to be called before this.
    if (!ini.LoadFromFile("m3d_app.ini"))
        return;
    m_background_file = ini.ReadString("Background", "file", "data\\menus\\scene\\background.nif");
    m_background_enabled = ini.ReadInt("Background", "enabled", m_background_enabled) != 0;
    m_complex_file = ini.ReadString("complex", "file", m_complex_file);
    m_complex_enabled = ini.ReadInt("complex", "enabled", m_complex_enabled) != 0;
    m_complex_rotate_speed = ini.ReadFloat("complex", "rotate_speed", m_complex_rotate_speed);
    m_graphics_quality = ini.ReadString("Graphics", "quality", "1").ToInt(1);
    m_curlanguage = m_platform ? m_platform->current_language_code() : QNVString();
    m_server_port = ini.ReadString("Server", "port", "6002").ToInt(6002);
    // The key must stay spelled as it is here, or ini files that hold it would fall back to the
    // platform's host.
    m_server_address = ini.ReadString("Server", "adress",
                                      m_platform ? m_platform->current_region_world_host() : QNVString());
    error_msg("load_settings() results:\n");
    error_msg("    m_curlanguage  : %s\n", m_curlanguage.c_str());
}

void c_settings_manager::load_fonts()
{
    QNVIniFile ini;
    if (!ini.LoadFromFile("m3d_app.ini"))
        return;
    ini.ReadSectionValues("FontFiles", &m_font_files);
    ini.ReadSectionValues("FontNames", &m_font_names);
    // The key is the font file and the value becomes the loaded font. An entry without a font
    // stays in the list with null, so that its position still matches m_font_names.
    for (int i = 0; i < m_font_files.Count(); ++i)
        m_font_files.SetValue(i, m_font_loader ? m_font_loader->load_font(m_font_files.Key(i)) : nullptr);
}

void c_settings_manager::release_fonts()
{
    for (int i = 0; i < m_font_files.Count(); ++i)
    {
        c_xni_font* font = static_cast<c_xni_font*>(m_font_files.Value(i));
        // The font loader must still be alive when the manager is destroyed, since the destructor
        // comes through here.
        if (font && m_font_loader)
            m_font_loader->release_font(font);
        m_font_files.SetValue(i, nullptr);
    }
    m_font_files.Clear();
    m_font_names.Clear();
}

c_xni_font* c_settings_manager::get_font(const QNVString& font_name)
{
    for (int i = 0; i < m_font_names.Count(); ++i)
    {
        // Names and files are paired by position: the third name returns the font of the third
        // file. The result can also be null for a known name whose font was not loaded.
        if (m_font_names.Key(i).CompareNoCase(font_name) == 0)
            return static_cast<c_xni_font*>(m_font_files.Value(i));
    }
    error_msg("ERROR - get_font(c_settings_manager)(can't find the requested font %s)\r\n",
              font_name.c_str());
    return nullptr;
}

void c_settings_manager::load_version()
{
    // Stays 1 when the file is missing or too short; the read goes into a local so that a failure
    // cannot disturb it.
    m_installed_version = 1;
    QNVXORFileStream file;
    if (file.OpenRead("data\\version.dat", true))
    {
        int version = 0;
        if (file.ReadInt(version))
            m_installed_version = version;
        file.Close();
    }
    error_msg("KVL Running version %d\n", m_installed_version);
}

bool c_settings_manager::load_language_table(const char* path, QNVLanguages& table)
{
    std::unique_ptr<QNVStream> stream(open_data_file(path));
    if (!stream)
    {
        error_msg("ERROR - load_database(Unable to open file %s)\n", path);
        return false;
    }
    // A table that opens but does not load is logged and still counts as success; only a file that
    // cannot be opened makes load_languages fail.
    if (!table.LoadFromStream(stream.get()))
        error_msg("ERROR - load_languages(Unable to load file %s) - %s (line +2)\n", path,
                  table.ErrorText().c_str());
    return true;
}

bool c_settings_manager::load_languages()
{
    if (!load_language_table("data\\mainlanguages.dat", m_main_texts))
        return false;
    if (!load_language_table("data\\cardlanguages.dat", m_card_texts))
        return false;
    // Uses m_curlanguage, so load_settings has to run first. An unknown language is logged but
    // does not stop the start-up.
    if (!m_main_texts.SelectLanguage(m_curlanguage) || !m_card_texts.SelectLanguage(m_curlanguage))
        error_msg("INVALID LANGUAGE: %s", m_curlanguage.c_str());
    return true;
}

QNVString c_settings_manager::format_server_date(const QNVString& stamp) const
{
    // Fields are cut at fixed places counted from 0. In "2005-03-07 18:45:00" place 8 gives "07",
    // place 5 "03" and place 11 "18:45". Converting to int drops the leading zero, so the text key
    // is "month_3".
    const int day = stamp.SubString(8, 2).ToInt(0);
    if (day == 0)
        return stamp;
    const int month = stamp.SubString(5, 2).ToInt(0);
    if (month == 0)
        return stamp;
    return QNVString::FromInt(day) + " " +
           m_main_texts.GetText("dates", QNVString("month_") + QNVString::FromInt(month)) + " - " +
           stamp.SubString(11, 5);
}

QNVString c_settings_manager::format_today() const
{
    int weekday = 0;
    int day = 0;
    int month = 0;
    // Without a platform the numbers stay 0 and the texts "day_0" and "month_0" are looked up.
    if (m_platform)
        m_platform->local_date(weekday, day, month);
    const QNVString day_name = m_main_texts.GetText("dates", QNVString("day_") + QNVString::FromInt(weekday));
    const QNVString month_name =
        m_main_texts.GetText("dates", QNVString("month_") + QNVString::FromInt(month));
    // Region 6 gets the form "<day_1>, 7. <month_3>"; the others get the parts separated by two
    // spaces.
    const bool german = m_platform && m_platform->current_region() == 6;
    if (german)
        return day_name + ", " + QNVString::FromInt(day) + ". " + month_name;
    return day_name + "  " + QNVString::FromInt(day) + "  " + month_name;
}

void c_settings_manager::set_message_of_the_day(const QNVString& header, const QNVString& text)
{
    m_motd_header = header;
    m_motd_text = text;
    // The text arrives with a backslash and an "n" as two characters, which become a real line
    // break; the header is left as it is.
    m_motd_text.Replace("\\n", "\r\n");
    // With nothing to show, the message counts as shown, so take_first_visit_flag returns false.
    if (m_motd_header.IsEmpty() && m_motd_text.IsEmpty())
        m_motd_shown = 1;
}

bool c_settings_manager::take_first_visit_flag()
{
    if (m_motd_shown)
        return false;
    // Asking uses the flag up, so a caller that gets true has to show the message itself.
    m_motd_shown = 1;
    return true;
}

void c_settings_manager::set_server_command(const QNVString& text)
{
    m_server_command = text;
}

void c_settings_manager::run_server_command()
{
    // The command is not cleared here, so another call runs it again.
    if (!m_server_command.IsEmpty() && m_command_runner)
        m_command_runner->run_command_list(m_server_command);
}

int c_settings_manager::shell_open_path()
{
    if (!m_platform)
        return -1;
    const QNVString path = m_platform->manual_path();
    // 0 means the manual was found. Any other result goes back to the caller unchanged and the
    // shell is not called; -1 stands for no platform.
    const int missing = m_platform->check_path(path);
    if (missing != 0)
        return missing;
    return m_platform->shell_open(path);
}
