// NiStream's search for the external files a record names (textures).
#include "libs/engine/core/stream/NiStream.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/paths/NiPathSplit.h"

#include <cstring>

namespace
{

// Merges a candidate path: the drive and directory of the scene folder (none: no folder), the
// sub-directory, then the name's file name and extension.
void MergeCandidate(const NiPathSplit* pkFolder, const char* pcSubDir, const NiPathSplit& kName, char* pcOut)
{
    NiPathSplit kCandidate("");
    if (pkFolder)
    {
        strcpy(kCandidate.m_acDrive, pkFolder->m_acDrive);
        strcpy(kCandidate.m_acDir, pkFolder->m_acDir);
    }
    strcpy(kCandidate.m_acSubDir, pcSubDir);
    strcpy(kCandidate.m_acFName, kName.m_acFName);
    strcpy(kCandidate.m_acExt, kName.m_acExt);
    kCandidate.Merge(pcOut);
}

} // namespace

bool NiStream::ResolveFilePath(char* pcFileName)
{
    if (!pcFileName || !*pcFileName)
        return false;
    const unsigned int uiMax = NiMaxPath();
    char acCandidate[260];

    const NiPathSplit kName(pcFileName);
    // The folder of the scene file itself.
    const NiPathSplit kNif(m_pcFileName ? m_pcFileName : "");

    auto Accept = [&](const char* pcPath)
    {
        strncpy(pcFileName, pcPath, uiMax - 1);
        pcFileName[uiMax - 1] = '\0';
        return true;
    };

    // 1. The name as given.
    kName.Merge(acCandidate);
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    // 2. Only its file name and extension.
    MergeCandidate(nullptr, "", kName, acCandidate);
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    // 3. The scene's folder with the name's own folder below it: under the resource base
    //    folder on disk, or as a pack entry.
    MergeCandidate(&kNif, kName.m_acDir, kName, acCandidate);
    if (acCandidate[0])
    {
        const QNVString& kBase = NiFile::GetBaseFolder();
        if (!kBase.IsEmpty())
        {
            const QNVString kFull = QNVAddTrailingBackslash(kBase) + acCandidate;
            if (static_cast<unsigned int>(kFull.Length()) < uiMax && NiFileExists(kFull.c_str(), 0) == 0)
                return Accept(kFull.c_str());
        }
        QNVPackFile* pkPack = NiFile::GetPack();
        if (pkPack && pkPack->IsOpen() && pkPack->Contains(acCandidate))
            return Accept(acCandidate);
    }

    // 4. The scene's folder, then file name and extension.
    MergeCandidate(&kNif, "", kName, acCandidate);
    if (acCandidate[0] && NiFileExists(acCandidate, 0) == 0)
        return Accept(acCandidate);

    return false;
}
