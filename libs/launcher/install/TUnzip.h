// TUnzip: the launcher's ZIP reader, a handle layer over minizip reading an archive
// held in memory. Every call answers a result code; a null handle gives
// unzip_null_handle and does nothing else.
#pragma once

#include "libs/foundation/text/QNVString.h"

class TUnzip;

// Result codes. 512, 768, 1024, 1792 and 2048 are told apart by the result page.
const int unzip_ok = 0;
const int unzip_bad_argument = 256;  // an index or buffer out of range
const int unzip_create_failed = 512; // a target file or folder cannot be created
const int unzip_no_memory = 768;     // no memory for the script text
const int unzip_write_failed = 1024; // writing a target file failed
const int unzip_damaged = 1792;      // an entry's data is damaged (inflate or CRC)
const int unzip_read_failed = 2048;  // the archive's data cannot be read
const int unzip_unsupported = 2304;  // an encrypted entry
const int unzip_name_refused = 2560; // a name that would leave the base folder
const int unzip_too_large = 2816;    // declared sizes above the limits below
const int unzip_null_handle = 65536;

// Limits checked against the declared sizes before anything is allocated or written.
const long long unzip_max_entry_size = 1024LL * 1024 * 1024;
const int unzip_max_entries = 100000;

const unsigned int unzip_attribute_folder = 0x10;

struct TUnzipTime
{
    int year = 1980, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0;
};

struct TUnzipEntryInfo
{
    int index = 0;  // for the query with index -1: the number of entries
    QNVString name; // as stored, '/' between folders (at most 260 characters)
    unsigned int attributes = 0;
    TUnzipTime time; // access, creation and modification time alike
    long long compressed_size = 0;
    long long uncompressed_size = 0;
    bool encrypted = false;
};

// Opens the archive in aBuffer (not copied: it must outlive the handle); null when the
// buffer holds no readable ZIP archive.
TUnzip* UnzipOpenMemory(const void* aBuffer, int aSize);
// Index -1: aInfo.index = the number of entries. Otherwise the entry's information.
int UnzipEntryInfo(TUnzip* aHandle, int aIndex, TUnzipEntryInfo& aInfo);
// The folder entries are unpacked into; a trailing '/' is added when it has none.
int UnzipSetBaseFolder(TUnzip* aHandle, const QNVString& aFolder);
// Unpacks entry aIndex to base folder + aName (created or replaced), checking that the
// path stays inside the base folder and the entry's CRC. A folder entry only has its
// folder created. A file whose data turns out damaged is removed again.
int UnzipExtractToFile(TUnzip* aHandle, int aIndex, const QNVString& aName);
// Inflates entry aIndex into aBuffer; unzip_ok only when exactly aLength bytes came out
// and the CRC matches.
int UnzipExtractToMemory(TUnzip* aHandle, int aIndex, void* aBuffer, int aLength);
int UnzipClose(TUnzip* aHandle);

// A folder entry: the folder attribute, or a name ending in a separator (some tools
// store folders without the attribute).
bool UnzipIsFolderEntry(const TUnzipEntryInfo& aInfo);

// Creates aFolder and every missing folder above it; true when it exists afterwards.
bool UnzipCreateFolders(const QNVString& aFolder);
