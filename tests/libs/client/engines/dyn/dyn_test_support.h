// Helpers of the dated-settings tests: the error log of the test's folder and whole files.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

inline std::string dyn_read_file(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline void dyn_write_file(const char* path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// The error log's text since the last call, line breaks as '\n' (Windows writes CR LF); the
// log is emptied.
inline std::string dyn_take_errors()
{
    std::string text = dyn_read_file("xni_error.txt");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::remove("xni_error.txt");
    return text;
}
