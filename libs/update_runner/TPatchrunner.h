// The update runner's work without its windows: the command line, the script, the
// version write-back, the error texts and the failure report, and the restart of
// the launcher. The pages of the runner's window drive it.
#pragma once

#include "libs/update_runner/TScript.h"

#include "libs/update/UpdateTexts.h"

#include <vector>

class TPatchrunner
{
public:
    // Codes of the runner's error page.
    enum
    {
        kBadCommandLine = 500,   // wrong access argument, mode or version
        kScriptFileFailed = 501, // the script file does not load or parse
        kScriptTextFailed = 502, // the script text (or the built-in script) does not parse
        kScriptFailed = 503,     // a command failed
        kVersionFailed = 504,    // the version number was not written
        kLauncherFailed = 505,   // the launcher did not start after success
    };

    // The runner works on aFolder (its program folder, with a trailing backslash);
    // the script acts through aFiles (the platform's by default).
    explicit TPatchrunner(const QNVString& aFolder, TScriptFiles* aFiles = nullptr);

    // Start-up: language id from "m3d_app.ini" beside the program (default "NL"),
    // the language file "Kickvale.lng" from the current folder, the default texts.
    void ReadLanguageId();
    void LoadLanguageFile();
    void RegisterDefaultTexts();

    // Decides what to run from the whole command line (program path first): with no
    // arguments and "Kickvale.new" beside the program the built-in self-update
    // script, otherwise the script the arguments name. 0, or the error page's code.
    int Prepare(const QNVString& aCommandLine);
    // Checks the arguments (program path first) and loads the script: 0, 500, 501 or 502.
    int ParseRunnerCommandLine(const std::vector<QNVString>& aArguments);
    bool LoadScriptFile(const QNVString& aFile);
    bool LoadScriptText(const std::vector<QNVString>& aArguments);

    // Executes the loaded script, then writes the version number: 0 on success,
    // 503 when a command failed, 504 when the version was not written.
    int RunScript(const TScriptTotalCallback& aTotal, const TScriptDetailCallback& aDetail);
    // True when no version was given (negative), else the outcome of the write.
    bool WriteVersionIfGiven();

    // The error page's message for a code, with the script error appended.
    QNVString ErrorText(int aCode) const;
    // Appends the script failure report to "update_errors.txt".
    void WriteScriptFailureReport(int aCode, const QNVString& aText) const;

    // Starts "Kickvale.exe" beside the program without waiting; false with the
    // platform's error code when it does not start.
    bool StartLauncher(int& aError) const;

    QNVString Text(const char* aToken) const; // section "scripter"
    const UpdateTexts& Texts() const { return mTexts; }
    UpdateTexts& Texts() { return mTexts; }
    const QNVString& Folder() const { return mFolder; }
    const QNVString& LanguageId() const { return mLanguageId; }
    int Version() const { return mVersion; }
    TScript& Script() { return mScript; }

    static const char* const kSelfUpdateScript;
    static const char* const kRunnerVersion; // "1.0"

private:
    QNVString mFolder;
    QNVString mLanguageId;
    UpdateTexts mTexts;
    TScript mScript;
    int mVersion;
};
