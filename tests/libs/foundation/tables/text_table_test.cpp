/*
 * Checks how tab-separated text becomes a table of rows and named columns. The cases fill a
 * stream, load a table from it and read cells, counts and the error text back. A load starts at
 * the stream's current position, takes the first record as column names when asked to, and stops
 * at the first bad record, keeping the rows before it. A table can be loaded again, which replaces
 * what it held.
 */
#include <doctest/doctest.h>

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/tables/QNVTextTable.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <string>

namespace
{

bool Load(QNVTextTable& aTable, const std::string& aText, bool aHeader)
{
    // The stream is gone when this returns, yet the callers go on reading cells, so a loaded table
    // may not depend on its stream.
    QNVMemoryStream stream;
    return aTable.LoadFromStream(kvtest::MemoryOf(stream, aText), aHeader);
}

std::string Cell(const QNVTextTable& aTable, int aRow, int aColumn)
{
    return aTable.GetString(aRow, aColumn, "<none>").c_str();
}

} // namespace

TEST_SUITE("text_table")
{
    TEST_CASE("a table with a header answers cells by number and by name")
    {
        QNVTextTable table;
        // Inside quotes a tab or a line break belongs to the cell, and a doubled quote stands for
        // one quote. The header is not counted, so three rows remain.
        REQUIRE(Load(table,
                     "ID\tName\tSpeed\tname\r\n"
                     "1\t\"a\tb\"\t1.5\tfirst\r\n"
                     "2\t\"say \"\"hi\"\" \"\"twice\"\"\"\t-3\tsecond\n"
                     "3\t\"two\r\nlines\"\tx\tthird", // the last record has no line break
                     true));
        CHECK(table.ErrorText() == "");
        REQUIRE(table.RowCount() == 3);
        CHECK(table.ColumnCount(0) == 4);
        CHECK(table.ColumnName(1) == "Name");
        CHECK(table.ColumnName(4) == "");
        CHECK(table.ColumnName(-1) == "");

        CHECK(Cell(table, 0, 1) == "a\tb");
        CHECK(Cell(table, 1, 1) == "say \"hi\" \"twice\"");
        CHECK(Cell(table, 2, 1) == "two\r\nlines");

        // The index ignores case; of two equal names the last column is found.
        CHECK(table.ColumnIndex("id") == 0);
        CHECK(table.ColumnIndex("SPEED") == 2);
        CHECK(table.ColumnIndex("NAME") == 3);
        CHECK(table.ColumnIndex("missing") == -1);
        CHECK(table.GetIntByName(0, "Id", 0) == 1);
        CHECK(table.GetFloatByName(0, "speed", 0.0f) == doctest::Approx(1.5));
        CHECK(table.GetIntByName(1, "speed", 0) == -3);
        CHECK(table.GetStringByName(2, "name", "") == "third");

        // Defaults: a malformed number, a missing column, cells outside the table.
        CHECK(table.GetInt(2, 2, 7) == 7);
        CHECK(table.GetFloat(2, 2, 2.5f) == doctest::Approx(2.5));
        CHECK(table.GetIntByName(0, "missing", 7) == 7);
        QNVString text;
        // Column 3 is the last of four, so this is the highest column index that still finds a
        // cell.
        CHECK(table.GetCell(0, 3, text));
        CHECK_FALSE(table.GetCell(0, 4, text));
        CHECK_FALSE(table.GetCell(0, -1, text));
        CHECK_FALSE(table.GetCell(3, 0, text));
        CHECK_FALSE(table.GetCell(-1, 0, text));
        CHECK(Cell(table, 9, 0) == "<none>");
    }

    TEST_CASE("blank lines are skipped and line breaks end records")
    {
        QNVTextTable table;
        REQUIRE(Load(table, "a\tb\n\n1\t2\r\n\r\n\n3\t4\n", false));
        REQUIRE(table.RowCount() == 3);
        CHECK(Cell(table, 0, 1) == "b");
        CHECK(table.ColumnCount(2) == 2);
        // Row 3 is one past the end and answers 0 columns.
        CHECK(table.ColumnCount(3) == 0);
        CHECK(Cell(table, 1, 0) == "1");
        CHECK(Cell(table, 2, 1) == "4");
        CHECK(table.ColumnName(0) == ""); // no header
        CHECK(table.ColumnIndex("a") == -1);

        // Empty streams.
        REQUIRE(Load(table, "", true));
        // With a header asked for, an empty stream still gives one column with an empty name;
        // without a header it gives none. The three rows of the first load are gone.
        CHECK(table.RowCount() == 0);
        CHECK(table.ColumnCount(0) == 1);
        CHECK(table.ColumnName(0) == "");
        REQUIRE(Load(table, "", false));
        CHECK(table.RowCount() == 0);
        CHECK(table.ColumnCount(0) == 0);
    }

    TEST_CASE("ragged rows and malformed records give the load error")
    {
        struct Case
        {
            const char* text;
            bool header;
            const char* error;
            // Counts the complete rows before the bad record, which stay in the table.
            int rowsKept;
        };
        // Without a header the first record sets the expected column count. Record numbers start
        // at 0 after the header. A position lies just past the byte that broke the record: in
        // "a\tb\nx\ry\n" the y after the lone \r has offset 6, so 7 is reported.
        const Case cases[] = {
            {"ID\tName\n1\t2\t3\n", true,
             "Unexpected (3) number of columns found. 2 expected. At record count 0", 0},
            {"ID\tName\n1\t2\n3\n4\t5\n", true,
             "Unexpected (1) number of columns found. 2 expected. At record count 1", 1},
            {"1\t2\n3\t4\n5\t6\t7", false,
             "Unexpected (3) number of columns found. 2 expected. At record count 2", 2},
            {"a\tb\nx\ry\n", true, "Couldn't read record 0 at file position 7", 0},
            {"a\n1\n\"x\"y\n", true, "Couldn't read record 1 at file position 8", 1},
            {"a\nx\r", true, "Couldn't read record 0 at file position 4", 0},
            {"a\rb\n1\n", true, "Couldn't read header", 0},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            QNVTextTable table;
            CHECK_FALSE(Load(table, c.text, c.header));
            CHECK(table.ErrorText() == c.error);
            CHECK(table.RowCount() == c.rowsKept);
        }

        QNVTextTable table;
        CHECK_FALSE(table.LoadFromStream(nullptr, true));
        // A later load starts afresh.
        CHECK_FALSE(Load(table, "a\tb\n1\n", true));
        // The failed load before this left an error text; a good load must clear it.
        REQUIRE(Load(table, "a\n1\n", true));
        CHECK(table.ErrorText() == "");
        CHECK(table.RowCount() == 1);
    }

    TEST_CASE("a stream that stops delivering bytes before its size ends the load with an error")
    {
        // The size promises 12 bytes; reads fail earlier (a read error on a file).
        struct Case
        {
            int readable;
            const char* error;
            int rowsKept;
        };
        // With 7 readable bytes the text ends after "3", before its line break. That row is still
        // kept as the third, and the error names the next record, 3. With 6 bytes the failure
        // falls on record 2 itself.
        const Case cases[] = {
            {6, "Couldn't read record 2 at file position 6", 2}, // at a record's start
            {7, "Couldn't read record 3 at file position 7", 3}, // inside a record
            {2, "Couldn't read record 0 at file position 2", 0}, // right after the header
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.readable);
            kvtest::ShortSource stream(c.readable);
            kvtest::MemoryOf(stream, std::string("a\n1\n2\n3\n4\n5\n"));
            QNVTextTable table;
            CHECK_FALSE(table.LoadFromStream(&stream, true));
            CHECK(table.ErrorText() == c.error);
            CHECK(table.RowCount() == c.rowsKept);
        }
    }

    TEST_CASE("a long quoted field with line breaks is read whole")
    {
        std::string field;
        for (int i = 0; i < 20000; ++i)
            field += "line \"\"quoted\"\"\ttab\r\n";
        QNVTextTable table;
        REQUIRE(Load(table, "id\ttext\n1\t\"" + field + "\"\n", true));
        REQUIRE(table.RowCount() == 1);
        const std::string cell = Cell(table, 0, 1);
        // Each repeated line is 21 bytes in the file and 19 in the cell, because its two doubled
        // quotes shrink to single ones: 420000 bytes become 380000.
        CHECK(cell.size() == field.size() - 2 * 20000);
        CHECK(cell.compare(0, 24, "line \"quoted\"\ttab\r\nline ") == 0);
    }

    TEST_CASE("a table is read from the current position of a scrambled file")
    {
        const std::string text = "skip|id\tname\r\n7\tseven\r\n8\teight\r\n";
        QNVXORFileStream out;
        REQUIRE(out.OpenWrite("table.dat"));
        REQUIRE(out.Write(text.data(), (int)text.size()));
        out.Close();

        QNVXORFileStream in;
        REQUIRE(in.OpenRead("table.dat"));
        // Skips the five bytes of "skip|". Without this the first column would be named "skip|id"
        // and the lookup of "id" below would return its default.
        REQUIRE(in.Seek(5));
        QNVTextTable table;
        REQUIRE(table.LoadFromStream(&in, true));
        REQUIRE(table.RowCount() == 2);
        CHECK(table.GetStringByName(1, "NAME", "") == "eight");
        CHECK(table.GetIntByName(0, "id", 0) == 7);
    }
}
