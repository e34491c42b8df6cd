/*
 * Answers texts from the selected language's table first and from the built-in defaults second.
 * The table is switched on only when the file loads and holds the language, so lookups work
 * before, after and without a load.
 */
#include "libs/update/UpdateTexts.h"

#include "libs/update/UpdateErrorLog.h"

#include "libs/foundation/streams/QNVXORFileStream.h"

const char* const kUpdateLanguageFile = "Kickvale.lng";

void UpdateTexts::SetDefaultText(const QNVString& aSection, const QNVString& aToken, const QNVString& aText)
{
    QNVString key = QNVLanguages::MakeKey(aSection, aToken);
    int position = 0;
    // A known key keeps its string object and only the content changes, so one section and token
    // never get two entries.
    if (mDefaults.Find(key, position))
    {
        *static_cast<QNVString*>(mDefaults.Value(position)) = QNVLanguages::Unescape(aText);
        return;
    }
    mDefaults.AddWithValue(key, new QNVString(QNVLanguages::Unescape(aText)));
}

QNVString UpdateTexts::GetText(const QNVString& aSection, const QNVString& aToken) const
{
    if (mUseTable)
    {
        // An empty text in the table counts as missing and lets the default through.
        QNVString text = mLanguages.GetText(aSection, aToken);
        if (!text.IsEmpty())
            return text;
    }
    int position = 0;
    if (mDefaults.Find(QNVLanguages::MakeKey(aSection, aToken), position))
        return *static_cast<QNVString*>(mDefaults.Value(position));
    return QNVString();
}

bool UpdateTexts::LoadLanguageFile(const QNVString& aFile, const QNVString& aLanguage)
{
    // Switched off first, so each early return leaves the defaults in force even after an earlier
    // successful load.
    mUseTable = false;
    QNVXORFileStream file;
    if (!file.OpenRead(aFile))
        return false;
    if (!mLanguages.LoadFromStream(&file))
    {
        LogUpdateError("(ERROR) Loading language file:\n -");
        LogUpdateError("%s", mLanguages.ErrorText().c_str());
        LogUpdateError("\n");
        file.Close();
        return false;
    }
    file.Close();
    mUseTable = mLanguages.SelectLanguage(aLanguage);
    return mUseTable;
}

void RegisterSharedUpdaterTexts(UpdateTexts& aTexts)
{
    aTexts.SetDefaultText(kUpdaterSection, "help_weblink", "");
    aTexts.SetDefaultText(
        kUpdaterSection, "error_setversion",
        "Unable to update the version number. Make sure you have write permissions on drive %s.");
}
