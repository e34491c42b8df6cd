/*
 * Carries one runner session from the command line to the restarted launcher. Prepare picks and
 * parses a script, RunScript executes it and then stores the version, and both answer 0 or an
 * error page code. ErrorText and WriteScriptFailureReport turn such a code into words, adding the
 * details left in the shared TScriptErrors record. Loading a script clears that record, so the
 * texts must be made before another load.
 */
#include "libs/update_runner/TPatchrunner.h"

#include "libs/update_runner/RunnerTexts.h"
#include "libs/update_runner/TScriptErrors.h"

#include "libs/update/RunnerCommandLine.h"
#include "libs/update/UpdateErrorLog.h"
#include "libs/update/UpdateProgram.h"
#include "libs/update/UpdateTextFormat.h"
#include "libs/update/UpdateVersion.h"

#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/paths/QNVPath.h"

// The first line frees the name Kickvale.old and may fail, as there may be no such file. The
// renames carry no option, so a failure of either stops the script.
const char* const TPatchrunner::kSelfUpdateScript = "DeleteFile ( Kickvale.old, ALLOWERROR )\n"
                                                    "RenameFile ( Kickvale.exe, Kickvale.old )\n"
                                                    "RenameFile ( Kickvale.new, Kickvale.exe )\n";
const char* const TPatchrunner::kRunnerVersion = "1.0";

// A version of -1 means that none was given, so nothing is written back.
TPatchrunner::TPatchrunner(const QNVString& aFolder, TScriptFiles* aFiles)
    : mFolder(aFolder)
    , mLanguageId("NL")
    , mScript(aFiles)
    , mVersion(-1)
{
}

void TPatchrunner::ReadLanguageId()
{
    QNVIniFile ini;
    mLanguageId = "NL";
    if (ini.LoadFromFile(mFolder + "m3d_app.ini"))
        mLanguageId = ini.ReadString("LANGUAGE", "ID", "NL");
}

void TPatchrunner::LoadLanguageFile()
{
    // Selects mLanguageId, so ReadLanguageId has to run before this; otherwise the constructor's
    // "NL" is used.
    mTexts.LoadLanguageFile(kUpdateLanguageFile, mLanguageId);
}

void TPatchrunner::RegisterDefaultTexts()
{
    RegisterRunnerDefaultTexts(mTexts);
}

QNVString TPatchrunner::Text(const char* aToken) const
{
    return mTexts.GetText(kRunnerSection, aToken);
}

int TPatchrunner::Prepare(const QNVString& aCommandLine)
{
    std::vector<QNVString> arguments = SplitRunnerArguments(aCommandLine.c_str());
    // A single argument is the program path alone. Without Kickvale.new such a start still goes to
    // the parser and ends in 500, because the absent mode is not two characters long.
    if (arguments.size() <= 1 && QNVFileExists(mFolder + "Kickvale.new"))
    {
        mVersion = -1;
        return mScript.LoadFromText(kSelfUpdateScript, mFolder) == 0 ? 0 : kScriptTextFailed;
    }
    return ParseRunnerCommandLine(arguments);
}

int TPatchrunner::ParseRunnerCommandLine(const std::vector<QNVString>& aArguments)
{
    // An index past the end gives an empty text, so a short command line fails the checks below
    // instead of reading outside the vector.
    auto argument = [&](size_t aIndex)
    { return aIndex < aArguments.size() ? aArguments[aIndex] : QNVString(); };
    if (argument(1) != RunnerAccessArgument())
        return kBadCommandLine;
    QNVString mode = argument(2);
    if (mode.Length() != 2)
        return kBadCommandLine;
    // -1 doubles as the fallback for a text that is no number, so it is refused. Another negative
    // number such as -2 passes, and WriteVersionIfGiven then skips the write.
    mVersion = argument(3).ToInt(-1);
    if (mVersion == -1)
        return kBadCommandLine;
    // Only the second character of the mode chooses the source: 'c' takes the script lines from
    // the command line, 'f' takes a file name from argument 4.
    char kind = mode[1];
    if (kind == 'c' || kind == 'C')
        return LoadScriptText(aArguments) ? 0 : kScriptTextFailed;
    if (kind == 'f' || kind == 'F')
        return LoadScriptFile(argument(4)) ? 0 : kScriptFileFailed;
    return kBadCommandLine;
}

bool TPatchrunner::LoadScriptFile(const QNVString& aFile)
{
    return mScript.LoadFromFile(aFile, mFolder) == 0;
}

bool TPatchrunner::LoadScriptText(const std::vector<QNVString>& aArguments)
{
    QNVString text;
    // Each argument from index 4 on becomes one script line: "A" and "B" there give "A\nB\n".
    for (size_t i = 4; i < aArguments.size(); ++i)
        text += aArguments[i] + "\n";
    return mScript.LoadFromText(text, mFolder) == 0;
}

int TPatchrunner::RunScript(const TScriptTotalCallback& aTotal, const TScriptDetailCallback& aDetail)
{
    // The version is written only after the whole script has run, so a failed script leaves the
    // old number in place.
    if (mScript.Execute(aTotal, aDetail) != 0)
        return kScriptFailed;
    return WriteVersionIfGiven() ? 0 : kVersionFailed;
}

bool TPatchrunner::WriteVersionIfGiven()
{
    if (mVersion < 0)
        return true;
    return WriteVersionNumber(mVersion);
}

QNVString TPatchrunner::ErrorText(int aCode) const
{
    QNVString text;
    switch (aCode)
    {
        case kBadCommandLine:
            // The default of this text holds no conversion; FormatUpdateText accepts the spare
            // value, and a language file may use it.
            text = FormatUpdateText(Text("error_cmdparams"), "d", TScriptErrors::Code());
            break;
        case kScriptFileFailed:
            text = FormatUpdateText(Text("error_fileload"), "d", TScriptErrors::Code());
            break;
        case kScriptTextFailed:
            text = FormatUpdateText(Text("error_paramload"), "d", TScriptErrors::Code());
            break;
        case kScriptFailed:
            text = FormatUpdateText(Text("error_execscript"), "d", TScriptErrors::Code());
            break;
        case kVersionFailed:
            text = FormatUpdateText(mTexts.GetText(kUpdaterSection, "error_setversion"), "s",
                                    UpdateProgramDrive().c_str());
            break;
        case kLauncherFailed:
            text = FormatUpdateText(Text("error_startlauncher"), "s", (mFolder + "Kickvale.exe").c_str());
            break;
        default: break;
    }
    // With a script error on record, its own text follows the general one: code 200 looks up
    // "error_script_200" and puts the recorded message into it.
    if (TScriptErrors::Code() != 0)
    {
        QNVString token = "error_script_" + QNVString::FromInt(TScriptErrors::Code());
        text += " ";
        text += FormatUpdateText(Text(token.c_str()), "s", TScriptErrors::Message().c_str());
    }
    return text;
}

void TPatchrunner::WriteScriptFailureReport(int aCode, const QNVString& aText) const
{
    LogUpdateError("-------------------------------------------------------------------------------\n");
    LogUpdateError("- SCRIPT FAILURE ( %s ) -----------------------------------------------\n",
                   UpdateReportDate().c_str());
    LogUpdateError("-------------------------------------------------------------------------------\n\n");
    LogUpdateError("Error(s) : %d/%d\n\n", aCode, TScriptErrors::Code());
    LogUpdateError("Version  : %s\n\n", kRunnerVersion);
    LogUpdateError("- UPDATE INFORMATION ----------------------------------------------------------\n\n");
    LogUpdateError("Version  : %d\n\n", mVersion);
    LogUpdateError("- ERROR MESSAGE ---------------------------------------------------------------\n\n");
    // LogUpdateError cuts each call at 1023 characters, so a very long message loses its tail
    // together with the closing blank lines.
    LogUpdateError("%s\n\n\n\n", aText.c_str());
}

bool TPatchrunner::StartLauncher(int& aError) const
{
    return UpdateStartProgram(mFolder + "Kickvale.exe", QNVString(), aError);
}
