/*
 * Drives DataTool with the argument lists a command line would give and checks the exit code, the
 * output and error texts and the files on disk. Inputs are repeatable byte patterns, so each round
 * trip can be compared byte for byte with what went in. File names are relative: the tests work in
 * the current directory and leave their files there, which is why some outputs are removed before
 * a test checks that they were not written.
 */
#include <doctest/doctest.h>

#include "tools/datatool/DataTool.h"
#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/pack/QNVPackWriter.h"

#include <cstdio>
#include <direct.h>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

bool WriteFile(const std::string& aPath, const Bytes& aBytes)
{
    FILE* file = fopen(aPath.c_str(), "wb");
    if (!file)
        return false;
    // An empty file skips fwrite, which returns 0 for an item of size 0 and would look like a
    // failure.
    const bool ok = aBytes.empty() || fwrite(aBytes.data(), aBytes.size(), 1, file) == 1;
    // fclose stands first so that the file is closed even after a failed write; its own result
    // counts too, since buffered bytes may only reach the disk there.
    return fclose(file) == 0 && ok;
}

// A missing file and an empty one both give no bytes; callers that must tell them apart also ask
// Exists.
Bytes ReadFile(const std::string& aPath)
{
    Bytes bytes;
    FILE* file = fopen(aPath.c_str(), "rb");
    if (!file)
        return bytes;
    // An int holds EOF apart from the byte 0xFF; a char could confuse the two and end the read
    // early.
    for (int c; (c = fgetc(file)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    fclose(file);
    return bytes;
}

bool Exists(const std::string& aPath)
{
    FILE* file = fopen(aPath.c_str(), "rb");
    if (file)
        fclose(file);
    return file != nullptr;
}

// i * aSeed alone repeats every 256 bytes in its low byte. The added i >> 8 makes the blocks
// differ, so swapped or repeated blocks are noticed: with seed 7, index 0 gives 0 and index 256
// gives 1.
Bytes Pattern(int aCount, int aSeed)
{
    Bytes bytes(static_cast<size_t>(aCount));
    for (int i = 0; i < aCount; ++i)
        bytes[i] = static_cast<unsigned char>(i * aSeed + (i >> 8));
    return bytes;
}

int Run(DataTool& aTool, std::vector<std::string> aArgs)
{
    const int code = aTool.Run(aArgs);
    INFO(aTool.Errors());
    return code;
}

} // namespace

TEST_SUITE("datatool")
{
    TEST_CASE("help and wrong command lines")
    {
        DataTool tool;
        CHECK(Run(tool, {"--help"}) == DataTool::kOk);
        for (const char* command :
             {"scramble", "unscramble", "encipher", "decipher", "pack", "list", "extract"})
            CHECK(tool.Output().find(command) != std::string::npos);

        CHECK(Run(tool, {}) == DataTool::kUsage);
        CHECK(Run(tool, {"frobnicate", "a", "b"}) == DataTool::kUsage);
        CHECK(Run(tool, {"scramble", "only-one"}) == DataTool::kUsage);
        // --plain is taken by pack, list and extract, but is a usage error for scramble.
        CHECK(Run(tool, {"scramble", "a", "b", "--plain"}) == DataTool::kUsage);
        CHECK(tool.Errors().find("usage:") != std::string::npos);
        // The command line is well formed here, so a missing input is kFailed and not kUsage.
        CHECK(Run(tool, {"scramble", "no_such_input", "out"}) == DataTool::kFailed);
        CHECK(tool.Errors().find("no_such_input") != std::string::npos);
    }

    TEST_CASE("pack, list and extract give back the original bytes")
    {
        // _mkdir makes one level at a time, so parents come first. The results are ignored, and
        // folders left by an earlier run do no harm.
        _mkdir("dt_src");
        _mkdir("dt_src\\menus");
        _mkdir("dt_src\\menus\\deep");
        struct File
        {
            const char* name;
            Bytes bytes;
        };
        const std::vector<File> files = {
            {"version.txt", Pattern(12, 3)},
            {"menus\\main.cml", Pattern(5000, 7)},
            {"menus\\deep\\empty.dat", Bytes()},
            {"Zeta.bin", Pattern(513, 11)},
        };
        for (const File& f : files)
            REQUIRE(WriteFile(std::string("dt_src\\") + f.name, f.bytes));

        for (bool plain : {false, true})
        {
            CAPTURE(plain);
            const std::string pack = plain ? "dt_plain.pack" : "dt_scrambled.pack";
            const std::string out = plain ? "dt_out_plain" : "dt_out_scrambled";
            std::vector<std::string> extra;
            if (plain)
                extra.push_back("--plain");
            DataTool tool;

            std::vector<std::string> args = {"pack", "dt_src", pack};
            args.insert(args.end(), extra.begin(), extra.end());
            REQUIRE(Run(tool, args) == DataTool::kOk);

            args = {"list", pack};
            args.insert(args.end(), extra.begin(), extra.end());
            REQUIRE(Run(tool, args) == DataTool::kOk);
            // The listing is sorted without regard to case: Zeta.bin comes last, while plain byte
            // order would put its capital letter before the other names.
            CHECK(tool.Output() ==
                  "menus\\deep\\empty.dat\t0\nmenus\\main.cml\t5000\nversion.txt\t12\nZeta.bin\t513\n");

            args = {"extract", pack, out};
            args.insert(args.end(), extra.begin(), extra.end());
            REQUIRE(Run(tool, args) == DataTool::kOk);
            for (const File& f : files)
            {
                INFO(f.name);
                const std::string path = out + "\\" + f.name;
                CHECK(Exists(path));
                CHECK(ReadFile(path) == f.bytes);
            }

            // The other kind of pack is refused with a message, not misread.
            args = {"list", pack};
            // The flag is turned round on purpose: the scrambled pack is listed as plain and the
            // plain one as scrambled.
            if (!plain)
                args.push_back("--plain");
            CHECK(Run(tool, args) == DataTool::kFailed);
            CHECK(tool.Errors().find(pack) != std::string::npos);
        }
    }

    TEST_CASE("scramble and unscramble round-trip")
    {
        const Bytes plain = Pattern(1500, 5);
        REQUIRE(WriteFile("dt_plain.bin", plain));
        DataTool tool;
        REQUIRE(Run(tool, {"scramble", "dt_plain.bin", "dt_scrambled.bin"}) == DataTool::kOk);
        const Bytes scrambled = ReadFile("dt_scrambled.bin");
        REQUIRE(scrambled.size() == plain.size());
        // The key repeats every 8 bytes. Offsets 0 and 7 are the ends of its first pass, 8 is back
        // at key byte 0, and 1499, the last byte, uses key byte 3.
        for (size_t q : {0u, 7u, 8u, 1499u})
            CHECK(scrambled[q] == (plain[q] ^ kQNVScrambleKey[q % 8]));
        REQUIRE(Run(tool, {"unscramble", "dt_scrambled.bin", "dt_back.bin"}) == DataTool::kOk);
        CHECK(ReadFile("dt_back.bin") == plain);
    }

    TEST_CASE("encipher and decipher round-trip; a truncated resource is refused")
    {
        const Bytes plain = Pattern(2061, 9);
        REQUIRE(WriteFile("dt_text.txt", plain));
        DataTool tool;
        REQUIRE(Run(tool, {"encipher", "dt_text.txt", "dt_text.enc"}) == DataTool::kOk);
        const Bytes enciphered = ReadFile("dt_text.enc");
        // The 2061 bytes are padded to 2064 behind a 14-byte header. Deciphering must drop the 3
        // padding bytes again, as the comparison below is with the original length.
        REQUIRE(enciphered.size() == 14 + 2064);
        CHECK(std::string(enciphered.begin(), enciphered.begin() + 13) == "QNVENCRYPTED:");
        REQUIRE(Run(tool, {"decipher", "dt_text.enc", "dt_text.out"}) == DataTool::kOk);
        CHECK(ReadFile("dt_text.out") == plain);

        REQUIRE(WriteFile("dt_cut.enc", Bytes(enciphered.begin(), enciphered.end() - 4)));
        // A file left by an earlier run would otherwise make the absence check fail.
        remove("dt_cut.out");
        CHECK(Run(tool, {"decipher", "dt_cut.enc", "dt_cut.out"}) == DataTool::kFailed);
        CHECK_FALSE(Exists("dt_cut.out")); // no partial output is left behind
        CHECK(Run(tool, {"decipher", "dt_text.txt", "dt_cut.out"}) == DataTool::kFailed);
    }

    TEST_CASE("extracting refuses entry names that leave the target folder")
    {
        QNVPackWriter writer;
        REQUIRE(writer.AddData("fine.txt", "ok", 2));
        REQUIRE(writer.AddData("..\\escaped.txt", "no", 2));
        REQUIRE(writer.Write("dt_escape.pack", true));
        // One level above dt_escape_out is the current directory, so this is where the entry would
        // land.
        remove("escaped.txt");
        DataTool tool;
        CHECK(Run(tool, {"extract", "dt_escape.pack", "dt_escape_out"}) == DataTool::kFailed);
        CHECK(tool.Errors().find("escaped.txt") != std::string::npos);
        CHECK_FALSE(Exists("escaped.txt"));
        // The good entry was added first and must still not appear: one bad name refuses the whole
        // pack.
        CHECK_FALSE(Exists("dt_escape_out\\fine.txt"));
    }
}
