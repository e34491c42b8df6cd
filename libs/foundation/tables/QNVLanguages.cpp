/*
 * Turns a tab-separated text table into a lookup from section and token to one text per language.
 * Loading parses the stream with QNVTextTable, takes the language names from the header's third
 * column on, and stores one list per row whose positions match those of mLanguages. A lookup
 * builds the same combined key and picks the entry at mCurrentLanguage, so switching language
 * changes an index and no texts. That index is -1 until a load succeeds and again after Clear, and
 * lookups then answer an empty text.
 */
#include "libs/foundation/tables/QNVLanguages.h"

#include "libs/foundation/tables/QNVTextTable.h"

QNVLanguages::QNVLanguages()
    : mCurrentLanguage(-1)
{
    mLanguages.SetCaseInsensitive(true);
}

QNVLanguages::~QNVLanguages()
{
    Clear();
}

void QNVLanguages::Clear()
{
    // The storage does not free its values, so the lists are deleted here before the nodes that
    // point to them go.
    for (TQNVStorageNode<QNVString, QNVStringList*>* node = mTexts.First(); node; node = node->Next)
        delete node->Value;
    mTexts.Clear();
    mLanguages.Clear();
    mCurrentLanguage = -1;
}

void QNVLanguages::ClearErrors()
{
    mErrorText = QNVString();
    mMessages.Clear();
}

bool QNVLanguages::LoadFromStream(QNVStream* aStream)
{
    // Emptying comes before the null check, so a failed load of any kind leaves no texts from an
    // earlier one.
    Clear();
    ClearErrors();
    if (!aStream)
    {
        mErrorText = "Attempting to load from NULL stream";
        return false;
    }
    QNVTextTable table;
    if (!table.LoadFromStream(aStream, true))
    {
        mErrorText = table.ErrorText();
        return false;
    }
    int columns = table.ColumnCount(0);
    if (columns < 3)
    {
        mErrorText = "Table must contain at least 3 columns SECTION, TOKEN and a language";
        return false;
    }
    if (table.ColumnName(0).CompareNoCase("section") != 0)
    {
        mErrorText = "First column must be named SECTION";
        return false;
    }
    if (table.ColumnName(1).CompareNoCase("token") != 0)
    {
        mErrorText = "Second column must be named TOKEN";
        return false;
    }
    for (int column = 2; column < columns; ++column)
        mLanguages.Add(table.ColumnName(column));

    for (int row = 0; row < table.RowCount(); ++row)
    {
        QNVString rowNumber = QNVString::FromInt(row + 2); // the header is row 1
        QNVString section = table.GetString(row, 0, QNVString());
        QNVString token = table.GetString(row, 1, QNVString());
        if (section.IsEmpty() || token.IsEmpty())
        {
            mErrorText = "Empty section/token in row " + rowNumber;
            // Clear does not touch mErrorText, so the message set just before it survives.
            Clear();
            return false;
        }
        QNVString key = MakeKey(section, token);
        // Insert accepts equal keys, so duplicates have to be caught here. The storage ignores
        // case: "Menu/OK" and "menu/ok" are the same key.
        if (mTexts.Find(key))
        {
            mErrorText = "Duplicate section/token (" + key + ") in row " + rowNumber;
            Clear();
            return false;
        }
        QNVStringList* texts = new QNVStringList;
        // The list goes into the storage before it is filled, so that Clear frees it when a later
        // cell of the row is refused.
        mTexts.Insert(key, texts);
        for (int column = 2; column < columns; ++column)
        {
            QNVString text = table.GetString(row, column, QNVString());
            if (!IsValidText(text))
            {
                // Columns are reported counting from 1: index 2, the first language, appears as
                // column 3.
                mErrorText = "Invalid string in column " + QNVString::FromInt(column + 1) + "(" +
                             table.ColumnName(column) + "), row " + rowNumber + " (" + key + ")";
                Clear();
                return false;
            }
            // Texts are added in column order, so column 2 lands at position 0, the index its
            // language has in mLanguages.
            texts->Add(Unescape(text));
        }
    }
    mCurrentLanguage = 0;
    return true;
}

bool QNVLanguages::SelectLanguage(const QNVString& aName)
{
    int index = mLanguages.IndexOf(aName);
    if (index < 0)
        return false;
    mCurrentLanguage = index;
    return true;
}

QNVString QNVLanguages::GetText(const QNVString& aSection, const QNVString& aToken) const
{
    if (mCurrentLanguage < 0)
        return QNVString();
    TQNVStorageNode<QNVString, QNVStringList*>* node = mTexts.Find(MakeKey(aSection, aToken));
    if (!node || mCurrentLanguage >= node->Value->Count())
        return QNVString();
    return node->Value->Key(mCurrentLanguage);
}

QNVString QNVLanguages::GetTextOrDefault(const QNVString& aSection, const QNVString& aToken,
                                         const QNVString& aDefault) const
{
    QNVString text = GetText(aSection, aToken);
    // An empty cell gives the default just as an unknown key does.
    return text.IsEmpty() ? aDefault : text;
}

QNVString QNVLanguages::MakeKey(const QNVString& aSection, const QNVString& aToken)
{
    return aSection + "/" + aToken;
}

// Runs on the raw cell, before Unescape, so a text may contain the escape \1 but not the byte 1
// itself. The unsigned cast lets bytes from 128 up pass.
bool QNVLanguages::IsValidText(const QNVString& aText)
{
    if (aText.Find("##") >= 0)
        return false;
    const char* text = aText.c_str();
    for (int i = 0; i < aText.Length(); ++i)
    {
        if (static_cast<unsigned char>(text[i]) < 32)
            return false;
    }
    return true;
}

QNVString QNVLanguages::Unescape(const QNVString& aText)
{
    const char* text = aText.c_str();
    int length = aText.Length();
    if (aText.Find('\\') < 0)
        return aText;
    QNVString result;
    // First byte not yet copied; whole runs between escapes are appended at once.
    int start = 0;
    for (int i = 0; i < length; ++i)
    {
        if (text[i] != '\\')
            continue;
        result.Append(text + start, i - start);
        char next = i + 1 < length ? text[i + 1] : 0;
        // One digit is taken: \3 gives byte 3, and \12 gives byte 1 followed by the character 2.
        if (next >= '1' && next <= '9')
            result += static_cast<char>(next - '0');
        else if (next == 'n')
            result += "\r\n";
        else if (next != 'r')
        {
            // An unknown escape or a backslash at the end stays as written. Only the backslash is
            // consumed, so with two backslashes and an n the first is kept and the second still
            // starts a line break.
            result += '\\';
            start = i + 1;
            continue;
        }
        // Skips the character after the backslash; for \r nothing was added, so both simply
        // vanish.
        ++i;
        start = i + 1;
    }
    result.Append(text + start, length - start);
    return result;
}
