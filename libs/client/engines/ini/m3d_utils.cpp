/*
 * Reads runs of numbered settings keys and builds paths for graphics files. Counting calls the
 * numbered read, which formats the key and passes it to the plain read, so the rule for a missing
 * key sits in one place. The path builder keeps just the file name of what it is given.
 */
#include "libs/client/engines/ini/m3d_utils.h"

#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"

#include <cstdio>
#include <cstring>

int m3d_ini_read_string(c_xni_ini* ini, const char* section, const char* key, char* buffer, int buffer_size)
{
    if (!ini)
    {
        xni_error_msg(" %s(%d) : error : illegal NULL ini file ptr\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!buffer || buffer_size <= 0)
        return kFailure;
    ini->get_string(section, key, buffer, buffer_size < m3d_ini_text_size ? buffer_size : m3d_ini_text_size);
    // The "!" put in by get_string marks absence, so a key whose stored text is exactly "!" counts
    // as missing too.
    return std::strcmp(buffer, "!") == 0 ? kFailure : 0;
}

int m3d_ini_read_numbered(c_xni_ini* ini, const char* section, const char* prefix, int number, char* buffer,
                          int buffer_size)
{
    char key[256];
    std::snprintf(key, sizeof(key), "%s%d", prefix ? prefix : "", number);
    return m3d_ini_read_string(ini, section, key, buffer, buffer_size);
}

int m3d_ini_count_numbered(c_xni_ini* ini, const char* section, const char* prefix)
{
    char buffer[m3d_ini_text_size];
    int count = 0;
    // Numbering starts at 1 and the first gap ends the count: with obj1, obj2 and obj4 present the
    // result is 2.
    while (m3d_ini_read_numbered(ini, section, prefix, count + 1, buffer) == 0)
        ++count;
    return count;
}

const char* m3d_file_name_part(const char* path)
{
    if (!path)
        return nullptr;
    // A backslash wins even when a slash comes later: "x\a/b.nif" gives "a/b.nif".
    const char* back = std::strrchr(path, '\\');
    if (back)
        return back + 1;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string m3d_graphics_path(const char* path)
{
    // The folder prefix takes 19 of these characters, which leaves 492 for the file name.
    const size_t kMaxLength = 511; // longer paths are cut, as the game has always done
    const char* name = m3d_file_name_part(path);
    std::string full = std::string("Data\\Game\\Graphics\\") + (name ? name : "");
    if (full.size() > kMaxLength)
        full.resize(kMaxLength);
    return full;
}
