// The ini-file and registry objects of the form layer (faces over the foundation's).
#include "tests/libs/forms/FormsTestSupport.h"

#include <doctest/doctest.h>

#include <share.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Gives the current directory with a closing backslash, so that a file name can be appended
// directly.
std::string CurrentFolder()
{
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    std::string folder(buffer, length);
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Binary mode keeps \r\n as it stands, so callers can compare exact bytes. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& aPath)
{
    std::ifstream in(aPath.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_SUITE("forms")
{
    TEST_CASE("an ini file with a full path is written and read back")
    {
        std::string path = CurrentFolder() + "forms_settings.ini";
        std::remove(path.c_str());
        {
            // The inner block closes the stream, which puts the whole text on disk before the ini
            // object reads it.
            std::ofstream out(path.c_str(), std::ios::binary);
            out << "[LANGUAGE]\r\nID=BENL\r\n[UPDATE]\r\nPort = 6002 \r\nBad=12abc\r\n"
                   "Negative=-7\r\nEmpty=\r\nHuge=99999999999\r\nDollar=$1F\r\nHex=0x1F\r\n"
                   "Plus=+5\r\nHexMinus=-$10\r\n";
        }
        TIniFile ini(path);
        CHECK(ini.FileName() == path);
        CHECK(ini.ReadString("LANGUAGE", "ID", "NL") == "BENL");
        CHECK(ini.ReadString("language", "id", "NL") == "BENL"); // names ignore case
        CHECK(ini.ReadString("LANGUAGE", "Region", "BENL") == "BENL");
        CHECK(ini.ReadString("NOSECTION", "ID", "NL") == "NL");

        struct Case
        {
            const char* key;
            int expected;
        };
        // The default 6001 comes back for whatever is not wholly an integer in range: 12abc, an
        // empty value, 99999999999 (above the int limit of 2147483647), and also +5. Both $1F and
        // 0x1F give 1 * 16 + 15 = 31, and -$10 gives -16. Port also shows that blanks around the
        // value are ignored.
        const Case cases[] = {{"Port", 6002}, {"Bad", 6001},     {"Negative", -7}, {"Empty", 6001},
                              {"Huge", 6001}, {"Missing", 6001}, {"Dollar", 31},   {"Hex", 31},
                              {"Plus", 6001}, {"HexMinus", -16}};
        for (const Case& c : cases)
        {
            CAPTURE(c.key);
            CHECK(ini.ReadInteger("UPDATE", c.key, 6001) == c.expected);
        }

        CHECK(ini.WriteInteger("SettingsDialog", "Info", 0));
        CHECK(ini.WriteInteger("GRAPHICS", "QUALITY", 2));
        CHECK(ini.WriteString("LANGUAGE", "ID", "DE"));
        // A second object must find what the first one wrote. Each default below differs from the
        // expected value, so a failed read cannot pass for a good one.
        TIniFile again(path);
        CHECK(again.ReadInteger("SettingsDialog", "Info", 1) == 0);
        CHECK(again.ReadInteger("GRAPHICS", "QUALITY", -1) == 2);
        CHECK(again.ReadString("LANGUAGE", "ID", "NL") == "DE");
        std::string text = ReadFile(path);
        CHECK(text.find("[SettingsDialog]") != std::string::npos);
        CHECK(text.find("Info=0") != std::string::npos);
        CHECK(text.find("Negative=-7") != std::string::npos); // other lines kept
        std::remove(path.c_str());
    }

    TEST_CASE("a long value is read whole")
    {
        std::string path = CurrentFolder() + "forms_long.ini";
        std::remove(path.c_str());
        TIniFile ini(path);
        // The value is 1003 characters long with a distinct tail, so a read cut short at any
        // length would fail the comparison.
        std::string value(1000, 'x');
        value += "end";
        CHECK(ini.WriteString("Long", "Text", value));
        CHECK(ini.ReadString("Long", "Text", "") == value);
        std::remove(path.c_str());
    }

    TEST_CASE("a settings file that cannot be read is never replaced by a write")
    {
        std::string path = CurrentFolder() + "forms_locked.ini";
        {
            std::ofstream out(path.c_str(), std::ios::binary);
            out << "[A]\r\nx=1\r\n";
        }
        TIniFile ini(path);
        // _SH_DENYRW refuses other opens for reading or writing while this handle lives. The ini
        // object was made before the lock and still answers with the default, so its constructor
        // does not hold on to the file's content.
        FILE* lock = _fsopen(path.c_str(), "rb", _SH_DENYRW);
        REQUIRE(lock != nullptr);
        CHECK(ini.ReadString("A", "x", "d") == "d");
        // A write has to keep the other lines, which it cannot do without reading them. Going on
        // regardless would lose x=1, so it must fail and leave the file alone.
        CHECK_FALSE(ini.WriteInteger("A", "y", 2));
        std::fclose(lock);
        CHECK(ReadFile(path) == "[A]\r\nx=1\r\n");
        CHECK(ini.ReadInteger("A", "x", 0) == 1);
        CHECK(ini.WriteInteger("A", "y", 2));
        // Position 0 means the file begins with this text: y joins section A after x. What follows
        // y=2 is left open.
        CHECK(ReadFile(path).find("[A]\r\nx=1\r\ny=2") == 0);
        std::remove(path.c_str());
    }

    TEST_CASE("ini names without a folder lie beside the program, relative ones become full")
    {
        TIniFile bare("forms_bare.ini");
        CHECK(bare.FileName() == Application->ExeFolder() + "forms_bare.ini");
        CHECK(bare.WriteInteger("App", "depth", 16));
        std::ifstream beside((Application->ExeFolder() + "forms_bare.ini").c_str());
        CHECK(beside.good());
        // Windows does not delete a file this stream still holds open, so it is closed before the
        // remove below.
        beside.close();
        CHECK(TIniFile(Application->ExeFolder() + "forms_bare.ini").ReadInteger("App", "depth", 0) == 16);
        std::remove(bare.FileName().c_str());

        TIniFile relative(".\\sub\\forms.ini");
        CHECK(relative.FileName() == CurrentFolder() + "sub\\forms.ini");
    }

    TEST_CASE("the registry object creates a key and reads back what it wrote")
    {
        // The process id keeps test runs going on at the same time out of each other's keys.
        const std::string path = "Software\\KvFormsTest\\Run" + std::to_string(GetCurrentProcessId());
        {
            TRegistry registry;
            CHECK_FALSE(registry.OpenKey(path, false)); // not there yet
            CHECK_FALSE(registry.WriteInteger("music_onoff", 0));
            // The true flag creates the missing keys along the path. The leading backslash is
            // accepted and dropped: the second block opens the same key without it.
            REQUIRE(registry.OpenKey("\\" + path + "\\Sound", true));
            CHECK_FALSE(registry.ValueExists("music_onoff"));
            CHECK(registry.ReadInteger("music_onoff", 1) == 1);
            CHECK(registry.WriteInteger("music_onoff", 0));
            CHECK(registry.WriteInteger("version", -2));
            CHECK(registry.WriteString("name", "Kees"));
            CHECK(registry.ValueExists("music_onoff"));
            CHECK(registry.ReadInteger("music_onoff", 1) == 0);
            CHECK(registry.ReadInteger("version", 0) == -2);
            CHECK(registry.ReadString("name", "") == "Kees");
            CHECK(registry.ReadInteger("name", 5) == 5);       // a text is no integer
            CHECK(registry.ReadString("version", "d") == "d"); // and the other way round
            registry.CloseKey();
            CHECK_FALSE(registry.HasOpenKey());
        }
        {
            TRegistry registry;
            REQUIRE(registry.OpenKey(path + "\\Sound", false));
            // value starts at 7 so that the 0 checked below must come from the registry. size goes
            // in as the room available and comes back as the bytes stored.
            DWORD value = 7, size = sizeof(value), type = 0;
            HKEY key = nullptr;
            // Reading through the Windows call shows where and how the object stores an integer:
            // under HKEY_CURRENT_USER, as a REG_DWORD.
            REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, (path + "\\Sound").c_str(), 0, KEY_READ, &key) ==
                    ERROR_SUCCESS);
            CHECK(RegQueryValueExA(key, "music_onoff", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                   &size) == ERROR_SUCCESS);
            CHECK(type == REG_DWORD);
            CHECK(value == 0);
            RegCloseKey(key);
        }
        // RegDeleteKeyA refuses a key that still has subkeys, so the innermost goes first. The
        // shared parent stays if another run has a key below it, which is why the results are not
        // checked.
        RegDeleteKeyA(HKEY_CURRENT_USER, (path + "\\Sound").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KvFormsTest");
        TRegistry registry;
        CHECK_FALSE(registry.OpenKey(path, false));
    }
}
