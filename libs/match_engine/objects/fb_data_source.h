// Where the match reads its data files: loose files under the base folder, else entries of
// the resource pack (none: loose files only).
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVPackFile;

struct fb_data_source
{
    QNVPackFile* pack = nullptr;
    QNVString base_folder;
};

// The folder of the match's data files, relative to the base folder.
inline const char* fb_data_folder()
{
    return "Data/Game/Football/";
}
