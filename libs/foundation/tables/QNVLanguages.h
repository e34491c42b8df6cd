// QNVLanguages: the program's texts in several languages, loaded from a text table
// whose columns are SECTION, TOKEN and one column per language (headed by the
// language's name). One language is current; a text is asked for by section and
// token, both compared without regard to case. Texts may hold the escapes \n (line
// break), \r (nothing) and \1..\9 (that character code).
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/tables/TQNVStorage.h"

class QNVStream;

class QNVLanguages
{
public:
    QNVLanguages();
    ~QNVLanguages();
    QNVLanguages(const QNVLanguages&) = delete;
    QNVLanguages& operator=(const QNVLanguages&) = delete;

    // Reads the whole stream as a table with a header. On success the first language
    // is current; on failure the table is left empty and ErrorText says why.
    bool LoadFromStream(QNVStream* aStream);
    void Clear();
    void ClearErrors();

    // False, with no change, when the table has no language of that name.
    bool SelectLanguage(const QNVString& aName);
    int CurrentLanguage() const { return mCurrentLanguage; }
    int LanguageCount() const { return mLanguages.Count(); }
    QNVString LanguageName(int aIndex) const { return mLanguages.Key(aIndex); }

    // The text in the current language; empty when there is none.
    QNVString GetText(const QNVString& aSection, const QNVString& aToken) const;
    QNVString GetTextOrDefault(const QNVString& aSection, const QNVString& aToken,
                               const QNVString& aDefault) const;

    const QNVString& ErrorText() const { return mErrorText; }
    bool HasMessages() const { return mMessages.Count() > 0; }

    static QNVString MakeKey(const QNVString& aSection, const QNVString& aToken);
    // False for a text holding "##" or a byte below 32.
    static bool IsValidText(const QNVString& aText);
    static QNVString Unescape(const QNVString& aText);

private:
    QNVStringList mLanguages;
    int mCurrentLanguage;
    TQNVStringICStorage<QNVStringList*> mTexts; // "section/token" -> owned texts per language
    QNVString mErrorText;
    QNVStringList mMessages;
};
