// formationtool: writes the formation files of a readable formation source.
#include "tools/formationtool/FormationSource.h"

#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/text/QNVString.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
void PrintHelp()
{
    std::printf("formationtool: writes the two formation files of a readable formation source.\n"
                "\n"
                "  formationtool <source.txt> <table 1 file> <table 0 file> [--plain]\n"
                "      Table 1 is used while the side holds the ball, table 0 otherwise. Loose game\n"
                "      files are scrambled; --plain writes the bytes as they are.\n"
                "  formationtool --help\n"
                "\n"
                "Exit code: 0 success, 1 the source does not read or a file cannot be written, 2 wrong\n"
                "command line.\n");
}

// Opens the target before asking the source for its points, so a path that cannot be opened
// answers false without further work. Table 1 and table 0 go through here in separate calls, each
// with a stream of its own.
bool WriteTable(const FormationSource& aSource, int aTable, const char* aPath, bool aScrambled)
{
    // The scrambling stream is used through its plain base type, so the steps below are the same
    // for both kinds of file.
    std::unique_ptr<QNVFileStream> stream(aScrambled ? new QNVXORFileStream : new QNVFileStream);
    if (!stream->OpenWrite(QNVString(aPath)))
        return false;
    // The writer gets only a bare pointer into this vector, so the vector has to stay alive until
    // the write is done.
    const std::vector<fb_formation_point> points = aSource.FilePoints(aTable);
    const bool ok = fb_write_formation(*stream, aSource.Version(), points.data());
    stream->Close();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        PrintHelp();
        return 0;
    }
    // Only a fifth argument spelled exactly "--plain" counts: with any other word there, argc is 5
    // and plain is false, so the next test prints the help and ends with 2.
    const bool plain = argc == 5 && std::strcmp(argv[4], "--plain") == 0;
    if (argc != 4 && !plain)
    {
        PrintHelp();
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "formationtool: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FormationSource source;
    std::string error;
    // Parsing comes before any output is opened, so a source that does not read leaves existing
    // formation files untouched.
    if (!source.Parse(text, error))
    {
        std::fprintf(stderr, "formationtool: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Table 1 goes to argv[2] and then table 0 to argv[3]. When the second write fails, the first
    // file is already on disk and stays there.
    for (int table = 1; table >= 0; --table)
    {
        const char* path = argv[table == 1 ? 2 : 3];
        if (!WriteTable(source, table, path, !plain))
        {
            std::fprintf(stderr, "formationtool: cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
