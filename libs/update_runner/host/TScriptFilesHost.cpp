// Host build: the runner's script language without file operations. The host build only
// parses scripts (tests and fuzzing), so every operation is refused.
#include "libs/update_runner/TScriptFiles.h"

TScriptFiles::~TScriptFiles() = default;

namespace
{

class TScriptFilesRefused : public TScriptFiles
{
public:
    bool RemoveFile(const QNVString&) override { return false; }
    bool RemoveDir(const QNVString&) override { return false; }
    bool CreateDir(const QNVString&) override { return false; }
    bool Move(const QNVString&, const QNVString&) override { return false; }
    bool ListFiles(const QNVString&, QNVStringList&) override { return false; }
    bool WriteIniValue(const QNVString&, const QNVString&, const QNVString&, const QNVString&) override
    {
        return false;
    }
    bool RemoveIniValue(const QNVString&, const QNVString&, const QNVString&) override { return false; }
    int LastError() override { return 1; } // "incorrect function"
};

} // namespace

TScriptFiles& TScriptFiles::Platform()
{
    static TScriptFilesRefused files;
    return files;
}
