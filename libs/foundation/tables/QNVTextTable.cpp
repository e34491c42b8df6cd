/*
 * Parses tab-separated records from a stream, byte by byte, into lists of cells. LoadFromStream
 * reads the optional header, then ReadRecords calls ReadRecord for each line, which calls
 * ReadField for each cell. Control between these levels rests on the byte that ended a field: a
 * tab means another cell follows, a line break or the stream's end closes the record, and anything
 * else is an error. The getters all go through GetCell, which answers false for a missing row or
 * column so that the caller's default is used.
 */
#include "libs/foundation/tables/QNVTextTable.h"

#include "libs/foundation/streams/QNVStream.h"

#include <cstdint>
#include <string>

namespace
{
// Answers 0 to 255, or -1 when nothing could be read, the same value as kEnd. Reading into an
// unsigned byte keeps 255 distinct from that end mark.
int ReadOne(QNVStream* aStream)
{
    unsigned char byte = 0;
    if (!aStream->Read(&byte, 1))
        return -1;
    return byte;
}
} // namespace

QNVTextTable::QNVTextTable()
{
    mHeader.SetCaseInsensitive(true);
    mColumnIndex.SetCaseInsensitive(true);
    mColumnIndex.SetSorted(true);
}

QNVTextTable::~QNVTextTable()
{
    Clear();
}

void QNVTextTable::Clear()
{
    // mRows holds plain pointers, so the lists must be deleted before the pointers are dropped.
    for (int i = 0; i < mRows.Count(); ++i)
        delete Row(i);
    mRows.Clear();
    mHeader.Clear();
    mColumnIndex.Clear();
    mErrorText = QNVString();
}

bool QNVTextTable::LoadFromStream(QNVStream* aStream, bool aHasHeader)
{
    Clear();
    if (!aStream)
        return false;
    int expected = 0;
    if (aHasHeader)
    {
        if (!ReadRecord(aStream, mHeader))
        {
            mErrorText = "Couldn't read header";
            return false;
        }
        // The value slot carries the column number itself, cast to a pointer; ColumnIndex casts it
        // back and nothing is ever dereferenced.
        for (int i = 0; i < mHeader.Count(); ++i)
            mColumnIndex.AddWithValue(mHeader.Key(i), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        // Without a header this stays 0, which tells ReadRecords to take the count from the first
        // record it keeps.
        expected = mHeader.Count();
    }
    return ReadRecords(aStream, expected);
}

bool QNVTextTable::ReadRecords(QNVStream* aStream, int aExpected)
{
    // A stream that ends right after the header is a valid table with no rows.
    if (aStream->Position() >= aStream->Size())
        return true;
    do
    {
        // A stream that stops delivering bytes before its size (a read error) ends
        // every field at once; without progress the loop would never end.
        const int before = aStream->Position();
        QNVStringList* cells = new QNVStringList;
        if (!ReadRecord(aStream, *cells) || aStream->Position() == before)
        {
            delete cells;
            mErrorText = "Couldn't read record " + QNVString::FromInt(mRows.Count()) + " at file position " +
                         QNVString::FromInt(aStream->Position());
            return false;
        }
        // An empty line reads as one empty field and is skipped, whatever the column count. The
        // continue still tests the loop condition, so blank lines at the end finish the load
        // normally.
        if (cells->Count() == 1 && cells->Key(0).IsEmpty())
        {
            delete cells;
            continue;
        }
        // Comes after the blank line test, so leading empty lines do not fix the expected count at
        // 1.
        if (aExpected == 0)
            aExpected = cells->Count();
        if (cells->Count() != aExpected)
        {
            mErrorText = "Unexpected (" + QNVString::FromInt(cells->Count()) + ") number of columns found. " +
                         QNVString::FromInt(aExpected) + " expected. At record count " +
                         QNVString::FromInt(mRows.Count());
            delete cells;
            return false;
        }
        mRows.Add(cells);
    } while (aStream->Position() < aStream->Size());
    return true;
}

bool QNVTextTable::ReadRecord(QNVStream* aStream, QNVStringList& aCells)
{
    for (;;)
    {
        QNVString field;
        int ender = ReadField(aStream, field);
        // The field is added before its ender is judged, so a tab right before the line break
        // yields a final empty cell: "a", tab, line break gives two cells.
        aCells.Add(field);
        if (ender == '\t')
            continue;
        if (ender == '\n' || ender == kEnd)
            return true;
        // A carriage return must be followed by a line feed, which is consumed here; a lone one
        // fails the record.
        if (ender == '\r')
            return ReadOne(aStream) == '\n';
        // Reached when a closing quote is followed by some other byte, as in "a"b, since unquoted
        // fields end at a tab, a line break byte or the stream's end.
        return false;
    }
}

int QNVTextTable::ReadField(QNVStream* aStream, QNVString& aField)
{
    // Bytes are gathered in a buffer and copied once, so long fields cost linear time.
    std::string bytes;
    int byte = ReadOne(aStream);
    int ender;
    // A quote is special as the first byte of a field; later in an unquoted field it is ordinary
    // text.
    if (byte == '"')
        ender = ReadQuotedField(aStream, bytes);
    else
    {
        while (byte != kEnd && byte != '\t' && byte != '\n' && byte != '\r')
        {
            bytes += static_cast<char>(byte);
            byte = ReadOne(aStream);
        }
        ender = byte;
    }
    aField = QNVString(bytes.data(), static_cast<int>(bytes.size()));
    return ender;
}

int QNVTextTable::ReadQuotedField(QNVStream* aStream, std::string& aBytes)
{
    for (;;)
    {
        int byte = ReadOne(aStream);
        // The stream's end inside quotes closes the field with the text gathered so far.
        if (byte == kEnd)
            return kEnd;
        if (byte != '"')
        {
            aBytes += static_cast<char>(byte);
            continue;
        }
        // The byte after a quote decides its meaning: another quote adds one quote to the text,
        // anything else is already the field's ender. So "a""b" followed by a tab yields a"b and
        // answers the tab.
        byte = ReadOne(aStream);
        if (byte != '"')
            return byte;
        aBytes += '"';
    }
}

QNVStringList* QNVTextTable::Row(int aRow) const
{
    return static_cast<QNVStringList*>(mRows.Get(aRow));
}

int QNVTextTable::ColumnCount(int aRow) const
{
    // With a header the row number plays no part, so the count is known even for a table without
    // rows.
    if (mHeader.Count() > 0)
        return mHeader.Count();
    QNVStringList* row = Row(aRow);
    return row ? row->Count() : 0;
}

QNVString QNVTextTable::ColumnName(int aColumn) const
{
    if (aColumn < 0 || aColumn >= mHeader.Count())
        return QNVString();
    return mHeader.Key(aColumn);
}

int QNVTextTable::ColumnIndex(const QNVString& aName) const
{
    // A sorted list finds the most recently added of equal keys: the last column.
    int position = 0;
    if (!mColumnIndex.Find(aName, position))
        return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(mColumnIndex.Value(position)));
}

bool QNVTextTable::GetCell(int aRow, int aColumn, QNVString& aText) const
{
    QNVStringList* row = Row(aRow);
    if (!row || aColumn < 0 || aColumn >= row->Count())
        return false;
    aText = row->Key(aColumn);
    return true;
}

QNVString QNVTextTable::GetString(int aRow, int aColumn, const QNVString& aDefault) const
{
    QNVString text;
    return GetCell(aRow, aColumn, text) ? text : aDefault;
}

int QNVTextTable::GetInt(int aRow, int aColumn, int aDefault) const
{
    QNVString text;
    // The default serves twice: for a missing cell, and handed to ToInt for the text that was
    // found.
    return GetCell(aRow, aColumn, text) ? text.ToInt(aDefault) : aDefault;
}

float QNVTextTable::GetFloat(int aRow, int aColumn, float aDefault) const
{
    QNVString text;
    return GetCell(aRow, aColumn, text) ? text.ToFloat(aDefault) : aDefault;
}

QNVString QNVTextTable::GetStringByName(int aRow, const QNVString& aColumn, const QNVString& aDefault) const
{
    // An unknown name gives column -1, which GetCell refuses, so the default comes back.
    return GetString(aRow, ColumnIndex(aColumn), aDefault);
}

int QNVTextTable::GetIntByName(int aRow, const QNVString& aColumn, int aDefault) const
{
    return GetInt(aRow, ColumnIndex(aColumn), aDefault);
}

float QNVTextTable::GetFloatByName(int aRow, const QNVString& aColumn, float aDefault) const
{
    return GetFloat(aRow, ColumnIndex(aColumn), aDefault);
}
