/*
 * Reads and writes single keys of a settings file, keeping its path rather than its contents
 * between calls. open stores the path and sets the state that load checks; each read or write then
 * fills a fresh QNVIniFile through load, so edits made to the file in between are seen. Writes
 * change that fresh copy and save the whole of it back. Numbers are layered on text: set_int
 * formats and calls set_string, and get_int tries read_int before storing its default.
 */
#include "libs/client/engines/ini/c_xni_ini.h"

#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstring>

namespace
{
const char* const kMissingText = "!";
}

c_xni_ini::c_xni_ini()
{
    name = "c_xni_ini";
    depth = 6;
}

c_xni_ini::c_xni_ini(const char* file_name)
    : c_xni_ini()
{
    open(file_name);
}

c_xni_ini::~c_xni_ini()
{
    release();
}

int c_xni_ini::open(const char* file_name)
{
    if (!file_name || !*file_name)
    {
        error_msg(" %s(%d) : error : no ini file name\n", __FILE__, __LINE__);
        return kFailure;
    }
    std::string path = KvPlatform::FullPath(file_name);
    if (path.empty())
        path = file_name;
    m_path.assign(path.c_str());
    state = 1;
    return 0;
}

void c_xni_ini::release()
{
    // The path is left in place, so get_path still answers after a release; the cleared state is
    // what makes load refuse until the next open.
    state = 0;
}

bool c_xni_ini::load(QNVIniFile& file) const
{
    if (!is_initialized() || !m_path.get())
        return false;
    file.LoadFromFile(m_path.get()); // a missing file reads as empty
    return true;
}

int c_xni_ini::parse_profile_int(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    unsigned int value = 0;
    // Stops at the first character that is not a digit, so "-12ab" reads as -12. Unsigned
    // arithmetic keeps overflow well defined: with 32 bits, 4294967297 wraps to 1.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + unsigned(*text - '0'); // wraps as the system's reader does
    return int(negative ? 0u - value : value);
}

int c_xni_ini::read_int(const char* section, const char* key) const
{
    QNVIniFile file;
    if (!section || !key || !load(file) || file.FindKey(section, key) < 0)
        return -1;
    return parse_profile_int(file.ReadString(section, key, "").c_str());
}

int c_xni_ini::get_int(const char* section, const char* key, int default_value)
{
    int value = read_int(section, key);
    if (value != -1)
        return value;
    set_int(section, key, default_value);
    return default_value;
}

int c_xni_ini::set_int(const char* section, const char* key, int value)
{
    return set_string(section, key, QNVString::FromInt(value).c_str());
}

int c_xni_ini::get_string(const char* section, const char* key, char* buffer, int buffer_size) const
{
    if (!buffer || buffer_size <= 0)
        return 0;
    QNVIniFile file;
    QNVString text = kMissingText;
    if (section && key && load(file) && file.FindKey(section, key) >= 0)
        text = file.ReadString(section, key, kMissingText);
    // One byte is kept for the terminator: a buffer of 4 takes "abc" from "abcdef" and the result
    // is 3.
    int length = text.Length() < buffer_size - 1 ? text.Length() : buffer_size - 1;
    std::memcpy(buffer, text.c_str(), size_t(length));
    buffer[length] = 0;
    return length;
}

int c_xni_ini::set_string(const char* section, const char* key, const char* text)
{
    QNVIniFile file;
    if (!load(file))
    {
        error_msg(" %s(%d) : error : ini file not opened\n", __FILE__, __LINE__);
        return kFailure;
    }
    // Evaluated left to right, so null arguments never reach WriteString, and the file is saved
    // only after the key was set in the copy.
    if (!section || !key || !text || !file.WriteString(section, key, text) || !file.SaveToFile(m_path.get()))
    {
        error_msg(" %s(%d) : error : could not write [%s] %s\n", __FILE__, __LINE__, section ? section : "",
                  key ? key : "");
        return kFailure;
    }
    return 0;
}
