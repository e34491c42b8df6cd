// datatool: makes the game's data files from their readable sources.
#include "tools/datatool/DataTool.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    DataTool tool;
    const int code = tool.Run(args);
    fputs(tool.Output().c_str(), stdout);
    fputs(tool.Errors().c_str(), stderr);
    return code;
}
