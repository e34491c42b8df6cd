// c_xni_ini: one settings file in the current folder, read and written key by key as the
// system's profile functions do (each call reads the file; each write saves it at once).
// get_int writes a missing key back with its default. A wrapper that was never opened
// reads nothing and writes nothing: reads answer the missing value, writes 10000.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class QNVIniFile;

class c_xni_ini : public c_xni_debug
{
public:
    c_xni_ini();
    explicit c_xni_ini(const char* name);
    ~c_xni_ini();
    c_xni_ini(const c_xni_ini&) = delete;
    c_xni_ini& operator=(const c_xni_ini&) = delete;

    // The file is the current folder's; 0, or 10000 for no name.
    int open(const char* file_name);
    void release();

    // The key's number; -1 when it is missing. A value read as the profile functions read
    // numbers: an optional sign and the digits that follow (no digit reads 0).
    int read_int(const char* section, const char* key) const;
    // read_int; a missing key (or one stored as -1) is written back with the default.
    int get_int(const char* section, const char* key, int default_value);
    int set_int(const char* section, const char* key, int value);
    // The key's text, or "!" when it is missing, cut to fit the buffer; the number of
    // characters copied.
    int get_string(const char* section, const char* key, char* buffer, int buffer_size) const;
    int set_string(const char* section, const char* key, const char* text);

    // The full path, or null before open.
    const char* get_path() const { return m_path.get(); }

    static int parse_profile_int(const char* text);

private:
    bool load(QNVIniFile& file) const;

    c_xni_str m_path;
};
