// The engine's buffered file: reads and seeks across the buffer's edge for every buffer size
// (none at all included), writes that pass the buffer, and lines cut at the caller's limit.
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

const std::string kText = "0123456789abcdefghij";

// A loose data file beside the test, stored scrambled as the game reads its files, found
// through the resource base folder (the work folder).
struct LooseFile
{
    const char* pcName;
    LooseFile(const char* pcFileName, std::string kBytes)
        : pcName(pcFileName)
    {
        QNVXORFileStream::Scramble(reinterpret_cast<unsigned char*>(&kBytes[0]), static_cast<int>(kBytes.size()), 0);
        FILE* pkFile = fopen(pcName, "wb");
        REQUIRE(pkFile);
        REQUIRE(fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size());
        fclose(pkFile);
        NiFile::ClosePack();
        NiFile::OpenPack("no_such.pack", std::filesystem::current_path().string().c_str(), nullptr);
    }
    ~LooseFile()
    {
        NiFile::ClosePack();
        remove(pcName);
    }
};

std::string ReadSome(NiFile& kFile, unsigned int uiBytes)
{
    std::string kOut(uiBytes, '\0');
    kOut.resize(kFile.Read(&kOut[0], uiBytes));
    return kOut;
}

} // namespace

TEST_CASE("engine file: reads and seeks give the same bytes for every buffer size")
{
    LooseFile kLoose("engine_file_seek.bin", kText);
    for (unsigned int uiBuffer : {0u, 1u, 4u, 7u, unsigned(NiFile::DEFAULT_BUFFER_SIZE)})
    {
        CAPTURE(uiBuffer);
        NiFile kFile(kLoose.pcName, NiFile::READ_ONLY, uiBuffer);
        REQUIRE(kFile.IsOpen());
        CHECK(ReadSome(kFile, 3) == "012");
        CHECK(ReadSome(kFile, 0).empty());
        // Forward and back from the current place, inside and outside what is buffered.
        REQUIRE(kFile.Seek(2, 1));
        CHECK(ReadSome(kFile, 2) == "56");
        REQUIRE(kFile.Seek(-4, 1));
        CHECK(ReadSome(kFile, 3) == "345");
        REQUIRE(kFile.Seek(9, 1));
        CHECK(ReadSome(kFile, 5) == "fghij");
        // From the start and from the end; a read past the end answers what is there.
        REQUIRE(kFile.Seek(10, 0));
        CHECK(ReadSome(kFile, 1) == "a");
        REQUIRE(kFile.Seek(-3, 2));
        CHECK(ReadSome(kFile, 8) == "hij");
        CHECK(ReadSome(kFile, 1).empty());
        REQUIRE(kFile.Seek(0, 0));
        CHECK(ReadSome(kFile, 20) == kText);

        // Past the end, as with a disk file, a seek succeeds and a read answers nothing.
        REQUIRE(kFile.Seek(5, 2));
        CHECK(ReadSome(kFile, 2).empty());

        // A seek before the start or from an unknown origin leaves the file unusable.
        for (const auto& kBad : {std::make_pair(-1, 0), std::make_pair(-21, 2), std::make_pair(0, 3)})
        {
            CAPTURE(kBad.first);
            CAPTURE(kBad.second);
            NiFile kOther(kLoose.pcName, NiFile::READ_ONLY, uiBuffer);
            CHECK_FALSE(kOther.Seek(kBad.first, kBad.second));
            CHECK_FALSE(kOther.IsOpen());
            CHECK(ReadSome(kOther, 1).empty());
            CHECK_FALSE(kOther.Seek(0, 0));
        }
    }
}

TEST_CASE("engine file: writes reach the disk in order for every buffer size, and append appends")
{
    const char* pcName = "engine_file_write.bin";
    for (unsigned int uiBuffer : {0u, 1u, 3u, unsigned(NiFile::DEFAULT_BUFFER_SIZE)})
    {
        CAPTURE(uiBuffer);
        {
            NiFile kFile(pcName, NiFile::WRITE_ONLY, uiBuffer);
            REQUIRE(kFile.IsOpen());
            CHECK(kFile.Write("01", 2) == 2);
            CHECK(kFile.Write("", 0) == 0);
            CHECK(kFile.Write("23456789", 8) == 8);
            CHECK(kFile.Read(nullptr, 0) == 0);
        }
        {
            NiFile kFile(pcName, NiFile::APPEND_ONLY, uiBuffer);
            CHECK(kFile.Write("ab", 2) == 2);
        }
        FILE* pkFile = fopen(pcName, "rb");
        REQUIRE(pkFile);
        char acRead[32] = {};
        const size_t uiRead = fread(acRead, 1, sizeof(acRead), pkFile);
        fclose(pkFile);
        CHECK(std::string(acRead, uiRead) == "0123456789ab");
    }
    remove(pcName);
}

TEST_CASE("engine file: a line longer than the caller's buffer is cut and the rest read next")
{
    LooseFile kLoose("engine_file_lines.txt", "abcdef\r\nxy\nlast");
    NiFile kFile(kLoose.pcName, NiFile::READ_ONLY, 4);
    REQUIRE(kFile.IsOpen());
    char acLine[8];
    struct Step
    {
        unsigned int uiMax;
        const char* pcLine;
        unsigned int uiConsumed;
    };
    // Limit 4 stores three characters; CR and LF are consumed but never stored; below 2 the
    // buffer is only emptied.
    const Step aSteps[] = {{4, "abc", 3}, {4, "def", 3}, {4, "", 2},  {1, "", 0},
                           {8, "xy", 3},  {0, nullptr, 0}, {3, "la", 2}, {8, "st", 2}, {8, "", 0}};
    for (const Step& kStep : aSteps)
    {
        CAPTURE(kStep.uiMax);
        acLine[0] = '?';
        CHECK(kFile.GetLine(kStep.uiMax == 0 ? nullptr : acLine, kStep.uiMax) == kStep.uiConsumed);
        if (kStep.pcLine)
            CHECK(std::string(acLine) == kStep.pcLine);
    }
}
