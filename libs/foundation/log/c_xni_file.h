// File functions of the logging layer: files are opened by their full, lower-cased path.
// Also the copy of trace lines to the debugger output.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <cstdio>

// The full path of a file name completed against the current folder (at most 260
// characters), in lower case; empty when it cannot be completed.
QNVString xni_full_path(const char* name);

// 0 when both names complete to the same full path, comparing without regard to case and
// with "\" equal to "/"; otherwise non-zero. Without the flag, full paths of different
// lengths differ at once; with it only the length of the shorter one is compared.
int xni_compare_paths(const char* first, const char* second, int flag);

// Opens the file at the name's full path with the run-time library's modes; null on failure.
FILE* xni_fopen(const char* name, const char* mode);
// The same with a share mode (KvPlatform::kShare*, the run-time library's _SH_* values).
FILE* xni_fsopen(const char* name, const char* mode, int share_flag);
// Closes an open handle and clears the caller's handle.
void xni_fclose(FILE*& file);
bool xni_file_exists(const char* name);

// Sends a text to the debugger output.
void xni_debugger_output(const char* text);
