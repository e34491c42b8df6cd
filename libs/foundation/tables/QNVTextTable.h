// QNVTextTable: a table of text records read from a stream: an optional header row of
// column names, then one record per line with TAB-separated fields. A field starting
// with a double quote runs to the closing quote (TABs and line breaks included; two
// quotes in a row stand for one). Cells are answered as text, integer or float, by
// column number or by column name, with a default for anything missing.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

#include <string>

class QNVStream;

class QNVTextTable
{
public:
    QNVTextTable();
    ~QNVTextTable();
    QNVTextTable(const QNVTextTable&) = delete;
    QNVTextTable& operator=(const QNVTextTable&) = delete;

    // Reads from the stream's position to its end. Every record must have as many
    // fields as the header (or, without one, as the first record). False with the
    // error text set; the records read before the error stay.
    bool LoadFromStream(QNVStream* aStream, bool aHasHeader);
    void Clear();
    const QNVString& ErrorText() const { return mErrorText; }

    int RowCount() const { return mRows.Count(); }
    // The header's column count, or without a header that record's field count.
    int ColumnCount(int aRow) const;
    QNVString ColumnName(int aColumn) const;
    // Column number of a header name (case ignored; the last of equal names), else -1.
    int ColumnIndex(const QNVString& aName) const;

    bool GetCell(int aRow, int aColumn, QNVString& aText) const;
    QNVString GetString(int aRow, int aColumn, const QNVString& aDefault) const;
    int GetInt(int aRow, int aColumn, int aDefault) const;
    float GetFloat(int aRow, int aColumn, float aDefault) const;
    QNVString GetStringByName(int aRow, const QNVString& aColumn, const QNVString& aDefault) const;
    int GetIntByName(int aRow, const QNVString& aColumn, int aDefault) const;
    float GetFloatByName(int aRow, const QNVString& aColumn, float aDefault) const;

private:
    // The byte that ended a field: a byte value, or kEnd at the end of the stream.
    static const int kEnd = -1;

    bool ReadRecords(QNVStream* aStream, int aExpected);
    bool ReadRecord(QNVStream* aStream, QNVStringList& aCells);
    // Both answer the byte that ended the field.
    int ReadField(QNVStream* aStream, QNVString& aField);
    int ReadQuotedField(QNVStream* aStream, std::string& aBytes);
    QNVStringList* Row(int aRow) const;

    QNVList mRows; // owned QNVStringList, one per record; its keys are the cells
    QNVString mErrorText;
    QNVStringList mHeader;
    QNVStringList mColumnIndex; // sorted; key: column name, value: column number
};
