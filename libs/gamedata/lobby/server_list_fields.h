// Helpers for the lists the servers send as list values: entries separated by ",", fields
// by ":". Every field is bounded in length before a record is built from it.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStringList;

// The longest field a list entry may hold; longer entries are hostile and skipped.
const int kMaxServerFieldLength = 1024;

// Splits one entry at ':' into aFields; false when the count is outside aMin..aMax or a
// field is longer than kMaxServerFieldLength (aFields is then not to be used).
bool split_entry_fields(const QNVString& aEntry, QNVStringList& aFields, int aMin, int aMax);

// A port number: the field as an int, 0 when missing or outside 0..65535.
int server_port_field(const QNVString& aField);

// A plain file name: not empty, no folder separators, no drive, no ".." and no device
// name.
bool is_plain_file_name(const QNVString& aName);
