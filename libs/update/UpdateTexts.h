// The language texts of the launcher and the update runner: the table of the
// language file "Kickvale.lng" and the built-in default texts behind it.
#pragma once

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/text/QNVStringDictionary.h"

class UpdateTexts
{
public:
    // Stores the default of a text (backslash escapes turned into characters),
    // replacing an earlier one.
    void SetDefaultText(const QNVString& aSection, const QNVString& aToken, const QNVString& aText);
    // The text of the file in the selected language, else the default, else empty.
    QNVString GetText(const QNVString& aSection, const QNVString& aToken) const;

    // Reads aFile (a bare name is taken from the current folder) through the
    // enciphered file stream and selects aLanguage. A missing file leaves the
    // defaults; a damaged one is reported to "update_errors.txt"; a language the
    // file lacks leaves the defaults in force. True when the file's texts are used.
    bool LoadLanguageFile(const QNVString& aFile, const QNVString& aLanguage);

    QNVLanguages& Languages() { return mLanguages; }

private:
    QNVLanguages mLanguages;
    bool mUseTable = false;
    QNVStringDictionary mDefaults;
};

extern const char* const kUpdateLanguageFile; // "Kickvale.lng"
// The section of the launcher's texts.
constexpr const char* kUpdaterSection = "updater";

// The defaults of the "updater" texts that the update runner shows too (the help link
// and the version error), registered by both programs.
void RegisterSharedUpdaterTexts(UpdateTexts& aTexts);
