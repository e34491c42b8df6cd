#include "libs/forms/TIniFile.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/tables/QNVIniFile.h"

namespace
{
std::string FullPath(const std::string& aFileName)
{
    if (aFileName.find_first_of("\\/:") == std::string::npos)
    {
        // A bare name is a file of the program's folder.
        const std::string program = KvPlatform::ProgramPath();
        const std::string::size_type slash = program.find_last_of("\\/");
        return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + aFileName;
    }
    std::string full = KvPlatform::FullPath(aFileName.c_str());
    return full.empty() ? aFileName : full;
}

QNVString Text(const std::string& aText)
{
    return QNVString(aText.c_str(), static_cast<int>(aText.size()));
}

// The file's lines; a missing file reads as empty. False when the file exists but cannot
// be read: a write must not replace what it could not see.
bool LoadLines(const std::string& aPath, QNVIniFile& aIni)
{
    return aIni.LoadFromFile(Text(aPath)) || !QNVFileExists(Text(aPath));
}

} // namespace

TIniFile::TIniFile(const std::string& aFileName)
    : mFileName(FullPath(aFileName))
{
}

std::string TIniFile::ReadString(const std::string& aSection, const std::string& aKey,
                                 const std::string& aDefault) const
{
    QNVIniFile ini;
    if (!ini.LoadFromFile(Text(mFileName)))
        return aDefault;
    QNVString value = ini.ReadString(Text(aSection), Text(aKey), Text(aDefault));
    return std::string(value.c_str(), static_cast<size_t>(value.Length()));
}

int TIniFile::ReadInteger(const std::string& aSection, const std::string& aKey, int aDefault) const
{
    QNVIniFile ini;
    if (!ini.LoadFromFile(Text(mFileName)))
        return aDefault;
    return ini.ReadSettingInteger(Text(aSection), Text(aKey), aDefault);
}

bool TIniFile::WriteString(const std::string& aSection, const std::string& aKey, const std::string& aValue)
{
    QNVIniFile ini;
    if (!LoadLines(mFileName, ini))
        return false;
    const QNVString section = Text(aSection);
    const QNVString key = Text(aKey);
    const QNVString value = Text(aValue);
    if (!ini.WriteString(section, key, value))
        return false;
    // Entries of these files are written "key=value", as the other writers of them do.
    const int line = ini.FindKey(section, key);
    if (line >= 0)
        ini.Lines().SetKey(line, key.Trim() + "=" + value);
    return ini.SaveToFile(Text(mFileName));
}

bool TIniFile::WriteInteger(const std::string& aSection, const std::string& aKey, int aValue)
{
    return WriteString(aSection, aKey, std::to_string(aValue));
}
