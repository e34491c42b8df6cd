// QNVPackFile: the resource pack, one file of many named entries.
//
// Format (little-endian signed 32-bit integers; a scrambled pack has every byte,
// the magic included, scrambled by its file position):
//   "QNVVF" (5 bytes), entry count, then per entry: name length, name bytes,
//   data size; then the data of all entries back to back in directory order.
// Names are stored normalised (QNVNormalizePath) and compared without regard to case.
// The directory is checked against the file's length when it is read, so every entry
// lies inside the file.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

class QNVFileStream;
class QNVVirtualStream;

class QNVPackFile
{
public:
    // aScrambled chooses the stream kind once: QNVXORFileStream or QNVFileStream.
    explicit QNVPackFile(bool aScrambled = true);
    ~QNVPackFile();

    QNVPackFile(const QNVPackFile&) = delete;
    QNVPackFile& operator=(const QNVPackFile&) = delete;

    // Closes any open pack, then opens aFileName (other writers denied), checks the
    // magic and reads the directory; on any failure the pack is closed again.
    bool Open(const QNVString& aFileName);
    // Closes the file and empties the directory. Entry streams still bound to the
    // pack are unbound, so they fail cleanly instead of reading a closed pack.
    void Close();
    bool IsOpen() const { return mDataStart != 0; }

    // True when the file is longer than 4 bytes and starts with "QNVVF".
    bool CheckMagic();
    // Reads the entry count and the directory; false when a read fails or the
    // directory does not fit the file.
    bool ReadDirectory();

    bool Contains(const QNVString& aName) const;
    // Gives the entry's absolute file offset and size and counts one more open entry.
    bool OpenEntry(const QNVString& aName, int& aOffset, int& aSize);
    // Seeks to aPosition and reads aCount bytes.
    bool ReadAt(void* aBuffer, int aPosition, int aCount);
    void ReleaseEntry();

    int OpenEntries() const { return mOpenEntries; }
    int DataStart() const { return mDataStart; }

    // The directory in name order (for listing and extracting).
    int EntryCount() const { return static_cast<int>(mEntries.size()); }
    QNVString EntryName(int aIndex) const;
    int EntrySize(int aIndex) const;
    int EntryOffset(int aIndex) const; // absolute file offset; -1 for a bad index

private:
    friend class QNVVirtualStream;

    struct Entry
    {
        QNVString Name;
        int Offset; // within the data
        int Size;
    };

    int FindEntry(const QNVString& aNormalizedName) const; // index or -1
    void Bind(QNVVirtualStream* aStream);
    void Unbind(QNVVirtualStream* aStream);

    QNVFileStream* mStream;
    std::vector<Entry> mEntries; // sorted by name, case-insensitive
    std::vector<QNVVirtualStream*> mBound;
    int mOpenEntries;
    int mDataStart; // file position of the first data byte; 0 while closed
};
