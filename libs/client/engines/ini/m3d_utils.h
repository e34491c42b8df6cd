// Small helpers over c_xni_ini for numbered keys, and the file-name helpers of the
// graphics folder.
#pragma once

#include <string>

class c_xni_ini;

// Texts read by these helpers hold at most 200 characters.
const int m3d_ini_text_size = 201;

// 0 when the key exists, 10000 when it is missing (read as "!") or there is no ini.
int m3d_ini_read_string(c_xni_ini* ini, const char* section, const char* key, char* buffer,
                        int buffer_size = m3d_ini_text_size);
// The key made of the prefix and the number ("obj" and 3: "obj3").
int m3d_ini_read_numbered(c_xni_ini* ini, const char* section, const char* prefix, int number, char* buffer,
                          int buffer_size = m3d_ini_text_size);
// How many of prefix1, prefix2, ... exist before the first missing one.
int m3d_ini_count_numbered(c_xni_ini* ini, const char* section, const char* prefix);

// The part after the last backslash, else after the last slash, else the whole path; null
// for null.
const char* m3d_file_name_part(const char* path);
// "Data\Game\Graphics\" and the path's file name.
std::string m3d_graphics_path(const char* path);
