// formatsample: writes one sample of each of our file and wire formats into a folder.
#include "tools/formatsample/FormatSamples.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/streams/QNVFileStream.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

void PrintHelp()
{
    printf("formatsample: writes one sample of each of our file and wire formats, made in code from\n"
           "fixed values, so that the files of two builds can be compared byte for byte.\n"
           "\n"
           "  formatsample <folder>\n"
           "      Makes the folder when it is missing and writes into it:\n"
           "      scene.nif           a scene file (the scene tool's figure and ball), scrambled\n"
           "      pack.dat            a resource pack, scrambled, with an enciphered entry\n"
           "      club.sac            a club's account file, scrambled\n"
           "      match_package.bin   an in-match package (message -60) of one frame's sends\n"
           "      network_frames.bin  that frame's messages in the network library's frames\n"
           "      and prints each file's name and size.\n"
           "  formatsample --help\n"
           "\n"
           "Exit code: 0 success, 1 a sample could not be written (the reason on stderr),\n"
           "2 wrong command line.\n");
}

// Answers -1 when the file cannot be opened, so the caller's one test for a size of 0 or less
// covers both an unreadable and an empty sample.
int FileSize(const std::string& path)
{
    QNVFileStream file;
    return file.OpenRead(path.c_str()) ? file.Size() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
    {
        PrintHelp();
        return 0;
    }
    // An empty folder name is turned away here, which also guarantees that folder.back() below has
    // a character to look at.
    if (argc != 2 || argv[1][0] == '\0')
    {
        PrintHelp();
        return 2;
    }
    std::string folder = argv[1];
    // The folder has to exist before the first writer runs, because the writers only open files in
    // it.
    if (!QNVCreateFolders(folder.c_str()))
    {
        fprintf(stderr, "formatsample: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    // Adds a separator only where none is given: "out" becomes "out/", while "out/" and "out\"
    // stay as they are, so the file name can simply be appended.
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    int count = 0;
    const format_sample* samples = FormatSamples(count);
    // Stops at the first sample that fails. The samples before it stay in the folder and their
    // lines have already been printed.
    for (int i = 0; i < count; ++i)
    {
        const std::string path = folder + samples[i].file_name;
        std::string error;
        if (!samples[i].write(path, error))
        {
            fprintf(stderr, "formatsample: %s\n", error.c_str());
            return 1;
        }
        // The size is read back from the finished file, so a writer that reports success but
        // leaves nothing on disk still ends the run with 1.
        const int size = FileSize(path);
        if (size <= 0)
        {
            fprintf(stderr, "formatsample: %s came out empty or unreadable\n", path.c_str());
            return 1;
        }
        printf("%s %d\n", samples[i].file_name, size);
    }
    return 0;
}
