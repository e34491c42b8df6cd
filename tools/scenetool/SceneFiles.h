// The scene tool's file helpers: a readable source read whole, scene objects written as one file.
#pragma once

#include "libs/engine/core/stream/NiStream.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Reads the whole file; false when it cannot be opened.
inline bool ReadSourceFile(const std::string& kPath, std::string& kText)
{
    std::ifstream kIn(kPath, std::ios::binary);
    if (!kIn)
        return false;
    std::ostringstream kAll;
    kAll << kIn.rdbuf();
    kText = kAll.str();
    return true;
}

// Writes the objects, in order, as one scene file (scrambled or plain); kError names the file
// that could not be written.
inline bool SaveSceneObjects(const std::vector<NiObject*>& kObjects, const std::string& kPath, bool bScrambled,
                             std::string& kError)
{
    NiStream kStream;
    for (NiObject* pkObject : kObjects)
        kStream.InsertObject(pkObject);
    if (kStream.SaveFile(kPath.c_str(), bScrambled))
        return true;
    kError = "cannot write " + kPath;
    return false;
}
