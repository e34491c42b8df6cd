// Text tables: records with and without a header, every cell read.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/tables/QNVTextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The same bytes go through a fresh stream and table twice, first without a header, then with
    // one.
    for (int header = 0; header < 2; ++header)
    {
        QNVMemoryStream stream;
        FuzzFillStream(stream, aData, aSize);
        QNVTextTable table;
        table.LoadFromStream(&stream, header == 1);
        KV_FUZZ_SEED_REACHED(table.RowCount() > 0);
        for (int row = 0; row < table.RowCount(); ++row)
        {
            const int columns = table.ColumnCount(row);
            KV_FUZZ_CHECK(columns >= 0);
            // Both bounds lie outside the row: 3 columns give -1 to 3, and an empty row still gets
            // -1 and 0.
            for (int column = -1; column <= columns; ++column)
            {
                QNVString text;
                table.GetCell(row, column, text);
                table.GetInt(row, column, 0);
                table.GetFloat(row, column, 0.0f);
                // Looking up by name needs the header pass; out-of-range columns are included.
                if (header == 1)
                    table.GetIntByName(row, table.ColumnName(column), 0);
            }
        }
    }
    return 0;
}
