// The runner tests' scratch folder: the shared one, plus the folder as the runner hands it
// to scripts.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "tests/TestWorkFolder.h"

class PatchrunnerTestFolder : public TestScratchFolder
{
public:
    using TestScratchFolder::TestScratchFolder;

    // The folder with a trailing backslash, as the runner hands it to scripts.
    QNVString Base() const { return QNVString((Root().string() + "\\").c_str()); }
};
