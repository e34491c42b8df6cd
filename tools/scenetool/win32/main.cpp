// scenetool: writes our scenes as scene files and lists the objects of any scene file.
#include "tools/scenetool/FootballerAnimation.h"
#include "tools/scenetool/SceneBuilder.h"
#include "tools/scenetool/SceneDump.h"
#include "tools/scenetool/StadiumScene.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <direct.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void PrintHelp()
{
    // The whole text is one printf format whose single %s takes SceneNames(), so a literal percent
    // sign added to it has to be doubled.
    printf("scenetool: writes our scenes as scene files (version 4.2.2.0) and lists scene files.\n"
           "\n"
           "  scenetool write <scene> <file.nif> [--plain]\n"
           "      Builds the named scene in code and writes it; loose game files are scrambled,\n"
           "      --plain writes the bytes as they are.\n"
           "      Scenes: %s;\n"
           "      ground is a plain grey stadium plane, ball a lit ball skinned with ball.tga,\n"
           "      pane a see-through square, board a one-colour square for the viewer,\n"
           "      model_view two coloured stands with a camera for the model control,\n"
           "      complex the club's grounds with every part the menus show by capacity.\n"
           "  scenetool figures <folder> <source.txt>... [--plain]\n"
           "      Writes the footballer \"player1.nif\" and one key-frame file per animation of\n"
           "      the figure sources (poses and animations, data/figures/) into the folder.\n"
           "  scenetool stadium <description.txt> <FieldDb.ini> <bkg folder> <graphics folder> [--plain]\n"
           "      Writes our stadium \"stadium1.nif\" into the bkg folder and its sky \"sky.nif\" into\n"
           "      the graphics folder, from the description (data/stadium/) and the field's sizes.\n"
           "  scenetool [--pack <pack>] [--base <folder>] <file.nif> ...\n"
           "      Loads each file as the game does (loose file under the base folder, default the\n"
           "      current folder, else the pack entry) and prints every object's viewer lines,\n"
           "      or the loader's error code and text.\n"
           "  scenetool --help\n"
           "\n"
           "Exit code: 0 success, 1 a file failed to load or write, 2 wrong command line.\n",
           SceneNames());
}

// Returns the exit code: 2 for a wrong command line or an unknown scene name, 1 when the file
// cannot be written.
int Write(int iArgc, char** ppcArgv)
{
    // Program name, command, scene and file make 4 arguments. A fifth may only be --plain, and it
    // is compared only once the count says it exists.
    if (iArgc < 4 || iArgc > 5 || (iArgc == 5 && strcmp(ppcArgv[4], "--plain") != 0))
    {
        PrintHelp();
        return 2;
    }
    // These smart pointers hold the built objects until the function returns, so the objects
    // outlive the save.
    std::vector<NiPointer<NiObject>> kObjects;
    if (!BuildSceneObjects(ppcArgv[2], kObjects))
    {
        fprintf(stderr, "unknown scene: %s\n", ppcArgv[2]);
        return 2;
    }
    NiStream kStream;
    for (NiObject* pkObject : kObjects)
        kStream.InsertObject(pkObject);
    // The check at the top lets only --plain be a fifth argument, so the count alone decides
    // whether to scramble.
    if (!kStream.SaveFile(ppcArgv[3], iArgc != 5))
    {
        fprintf(stderr, "cannot write %s\n", ppcArgv[3]);
        return 1;
    }
    return 0;
}

// The number of sources is open, so --plain is found by its text anywhere after the folder instead
// of by its position as in Write.
int Figures(int iArgc, char** ppcArgv)
{
    bool bScrambled = true;
    std::vector<std::string> kSources;
    for (int i = 3; i < iArgc; ++i)
    {
        if (strcmp(ppcArgv[i], "--plain") == 0)
            bScrambled = false;
        else
            kSources.push_back(ppcArgv[i]);
    }
    // The count alone is not enough: "figures out --plain" has 4 arguments but names no source.
    if (iArgc < 4 || kSources.empty())
    {
        PrintHelp();
        return 2;
    }
    std::string kError;
    if (!WriteFootballerFiles(kSources, ppcArgv[2], bScrambled, kError))
    {
        fprintf(stderr, "%s\n", kError.c_str());
        return 1;
    }
    return 0;
}

int Stadium(int iArgc, char** ppcArgv)
{
    // Program name, command and the four paths make 6 arguments; a seventh has to be --plain.
    if (iArgc < 6 || iArgc > 7 || (iArgc == 7 && strcmp(ppcArgv[6], "--plain") != 0))
    {
        PrintHelp();
        return 2;
    }
    std::string kError;
    if (!WriteStadiumFiles(ppcArgv[2], ppcArgv[3], ppcArgv[4], ppcArgv[5], iArgc != 7, kError))
    {
        fprintf(stderr, "%s\n", kError.c_str());
        return 1;
    }
    return 0;
}

// Has no command word of its own, so its arguments start at index 1 and a mistyped command is
// treated as a file to load.
int Dump(int iArgc, char** ppcArgv)
{
    const char* pcPack = nullptr;
    char acBase[260] = "";
    if (!_getcwd(acBase, sizeof(acBase)))
        acBase[0] = '\0';
    int iFirst = 1;
    // Options come in pairs before the first file. With "--pack a b.nif" iFirst goes from 1 to 3,
    // where b.nif starts the files. An unknown option ends the loop and counts as a file name.
    while (iFirst + 1 < iArgc && ppcArgv[iFirst][0] == '-' && ppcArgv[iFirst][1] == '-')
    {
        if (strcmp(ppcArgv[iFirst], "--pack") == 0)
            pcPack = ppcArgv[iFirst + 1];
        else if (strcmp(ppcArgv[iFirst], "--base") == 0)
            snprintf(acBase, sizeof(acBase), "%s", ppcArgv[iFirst + 1]);
        else
            break;
        iFirst += 2;
    }
    if (iFirst >= iArgc)
    {
        PrintHelp();
        return 2;
    }
    // Opening the pack also sets the base folder, whether or not a pack is given.
    if (!NiFile::OpenPack(pcPack ? pcPack : "", acBase, nullptr) && pcPack)
    {
        // Only a pack that was asked for can fail the run; without --pack the result of OpenPack
        // is ignored.
        fprintf(stderr, "cannot open pack %s\n", pcPack);
        return 1;
    }
    int iResult = 0;
    // A file that fails does not stop the rest, but the exit code stays 1 from then on.
    for (int i = iFirst; i < iArgc; ++i)
    {
        if (!DumpScene(ppcArgv[i], stdout))
            iResult = 1;
    }
    // Closed only after the last file, because each load may still read from the pack.
    NiFile::ClosePack();
    return iResult;
}

} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc < 2 || strcmp(ppcArgv[1], "--help") == 0 || strcmp(ppcArgv[1], "-h") == 0)
    {
        PrintHelp();
        return iArgc < 2 ? 2 : 0;
    }
    // Both startups run before any command, since the commands build, write or load engine
    // objects.
    NiEngineStartup();
    NiAnimationStartup();
    if (strcmp(ppcArgv[1], "write") == 0)
        return Write(iArgc, ppcArgv);
    if (strcmp(ppcArgv[1], "figures") == 0)
        return Figures(iArgc, ppcArgv);
    if (strcmp(ppcArgv[1], "stadium") == 0)
        return Stadium(iArgc, ppcArgv);
    return Dump(iArgc, ppcArgv);
}
