/*
 * Tests c_xni_ini, a wrapper round one settings file, and the m3d helpers that read numbered keys
 * and build picture paths. get_int stores its default when the key is missing, whereas read_int
 * only reads and answers -1. A wrapper without a file still hands out defaults but refuses writes
 * with 10000. Files are written or removed at the start of a test, so that leftovers do not decide
 * its result.
 */
#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/foundation/log/c_xni_log.h"
#include "tests/TestWorkFolder.h"

#include <doctest/doctest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
}
} // namespace

TEST_CASE("xni ini: missing keys get their defaults written back, present ones are read")
{
    std::filesystem::remove("round.ini");
    c_xni_ini ini("round.ini");
    REQUIRE(ini.is_initialized());
    CHECK(std::string(ini.get_path()).find("round.ini") != std::string::npos);

    // The order matters: this read must find nothing and store nothing, so that the get_int after
    // it is the call that puts 640 in the file.
    CHECK(ini.read_int("App", "width") == -1);
    CHECK(ini.get_int("App", "width", 640) == 640);
    CHECK(ini.read_int("App", "width") == 640); // now in the file
    CHECK(ini.set_int("App", "width", 800) == 0);
    CHECK(ini.get_int("App", "width", 640) == 800);
    // A number stored as -1 counts as missing and is rewritten.
    CHECK(ini.set_int("App", "height", -1) == 0);
    // -1 is also what read_int answers for a missing key, so a stored -1 cannot be told apart from
    // no key at all.
    CHECK(ini.get_int("App", "height", 480) == 480);
    CHECK(ini.read_int("App", "height") == 480);

    char text[16];
    // The missing Name reads as "!", and the result is the length of that text, 1.
    CHECK(ini.get_string("App", "Name", text, sizeof(text)) == 1);
    CHECK(std::string(text) == "!");
    CHECK(ini.set_string("App", "Name", "Kickvale Online Client") == 0);
    // The buffer has 16 places and one goes to the closing zero, so 15 characters remain, exactly
    // "Kickvale Online".
    CHECK(ini.get_string("App", "Name", text, sizeof(text)) == 15); // cut to the buffer
    CHECK(std::string(text) == "Kickvale Online");

    // Another reader of the same file sees every write at once; sections and keys ignore case.
    c_xni_ini other("round.ini");
    CHECK(other.read_int("app", "WIDTH") == 800);
    const std::string file = ReadFile("round.ini");
    CHECK(file.find("[App]") != std::string::npos);
    // The file holds the whole name; only the copy in the short buffer was cut.
    CHECK(file.find("Kickvale Online Client") != std::string::npos);
}

TEST_CASE("xni ini: numbers read as the profile functions read them")
{
    WriteFile("numbers.ini", "[n]\na=12abc\nb=abc\nc=-3\nd= 7\ne=\nf=+5\n");
    c_xni_ini ini("numbers.ini");
    // Leading digits count and the rest is ignored, so 12abc is 12. A sign and a leading space are
    // accepted. A key that is present without digits gives 0, which differs from the -1 for the
    // missing g.
    const struct
    {
        const char* key;
        int value;
    } cases[] = {{"a", 12}, {"b", 0}, {"c", -3}, {"d", 7}, {"e", 0}, {"f", 5}, {"g", -1}};
    for (const auto& c : cases)
    {
        CAPTURE(c.key);
        CHECK(ini.read_int("n", c.key) == c.value);
    }
}

TEST_CASE("xni ini: a wrapper never opened reads nothing and writes no stray file")
{
    c_xni_ini ini;
    CHECK_FALSE(ini.is_initialized());
    CHECK(ini.get_path() == nullptr);
    CHECK(ini.read_int("App", "width") == -1);
    // The default comes back although it cannot be stored, so a caller can read settings without
    // checking for a file first.
    CHECK(ini.get_int("App", "width", 640) == 640);
    CHECK(ini.set_string("App", "Name", "x") == 10000);
    char text[8];
    // text is uninitialised before this call, so get_string has to fill it even without a file.
    ini.get_string("App", "Name", text, sizeof(text));
    CHECK(std::string(text) == "!");
    CHECK_FALSE(std::filesystem::exists("<string not initialized>"));
    CHECK(ini.open(nullptr) == 10000);

    // Released, it stops touching its file.
    c_xni_ini opened("released.ini");
    // Opening alone makes no file, and the write after release is refused, so released.ini does
    // not come into being.
    opened.release();
    CHECK(opened.set_int("a", "b", 1) == 10000);
    CHECK_FALSE(std::filesystem::exists("released.ini"));
}

TEST_CASE("m3d utils: numbered keys and the graphics folder's paths")
{
    WriteFile("scene.ini", "[BACK]\nobj1=a.nif\nobj2=b.nif\nobj4=d.nif\n");
    c_xni_ini ini("scene.ini");
    char buffer[m3d_ini_text_size];
    // Counting starts at obj1 and stops at the first gap: obj3 is missing, so the answer is 2
    // although obj4 exists.
    CHECK(m3d_ini_count_numbered(&ini, "BACK", "obj") == 2);
    CHECK(m3d_ini_read_numbered(&ini, "BACK", "obj", 2, buffer) == 0);
    CHECK(std::string(buffer) == "b.nif");
    CHECK(m3d_ini_read_numbered(&ini, "BACK", "obj", 3, buffer) == 10000);
    CHECK(m3d_ini_count_numbered(&ini, "FRONT", "obj") == 0);

    // An old log is removed first, so the message found below comes from the call with the null
    // ini.
    std::filesystem::remove("xni_error.txt");
    CHECK(m3d_ini_read_string(nullptr, "BACK", "obj1", buffer) == 10000);
    CHECK(ReadFile("xni_error.txt").find("illegal NULL ini file ptr") != std::string::npos);

    // The name begins after the last backslash, and a slash counts only where there is no
    // backslash. So a\b/c.tga gives b/c.tga, while x/y.tga gives y.tga.
    const struct
    {
        const char* path;
        const char* name;
    } names[] = {
        {"a/b\\c.tga", "c.tga"}, {"a\\b/c.tga", "b/c.tga"}, {"x/y.tga", "y.tga"}, {"z.tga", "z.tga"}};
    for (const auto& c : names)
    {
        CAPTURE(c.path);
        CHECK(std::string(m3d_file_name_part(c.path)) == c.name);
    }
    CHECK(m3d_file_name_part(nullptr) == nullptr);
    // The folders in the given path are dropped, and the bare name is put straight into the
    // graphics folder.
    CHECK(std::string(m3d_graphics_path("a/b\\c.tga")) == "Data\\Game\\Graphics\\c.tga");
    CHECK(std::string(m3d_graphics_path("front.tga")) == "Data\\Game\\Graphics\\front.tga");
}
