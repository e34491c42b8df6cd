// Test helpers of the server lists: the fixture texts of this folder.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadListFixture(const char* aName)
{
    std::ifstream in(std::filesystem::path(KV_TEST_SOURCE_DIR) / "lobby" / aName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline QNVString ListFixture(const char* aName)
{
    return QNVString(ReadListFixture(aName).c_str());
}
