// QNVPackWriter: writes a resource pack in the format QNVPackFile reads.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

class QNVPackWriter
{
public:
    // Adds an entry whose data is read from the file aSourcePath when the pack is
    // written. False when the normalised name is empty, holds ':' or repeats an
    // earlier name (names compare without regard to case).
    bool AddFile(const QNVString& aName, const QNVString& aSourcePath);
    // Adds an entry from bytes held in memory (copied).
    bool AddData(const QNVString& aName, const void* aData, int aLength);

    // Writes the pack (scrambled or plain); false when a source cannot be read, the
    // pack grows past 2 GB, or a write fails.
    bool Write(const QNVString& aPackPath, bool aScrambled) const;

    int Count() const { return static_cast<int>(mEntries.size()); }

private:
    struct Entry
    {
        QNVString Name;       // normalised
        QNVString SourcePath; // empty for data held in memory
        std::vector<unsigned char> Data;
    };

    bool CanAdd(const QNVString& aName) const;

    std::vector<Entry> mEntries;
};
