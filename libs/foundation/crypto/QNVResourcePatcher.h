// QNVResourcePatcher: the optional component the engine's file layer asks, for each
// file it opens, whether the file is an enciphered resource (then it reads the
// deciphered copy) and whether byte patches are registered under the file's bare name.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class QNVList;
class QNVMemoryStream;
class QNVStream;

// Bytes to write over a resource at an offset. Records registered with AddPatch own
// their data.
struct QNVPatchRecord
{
    unsigned char* Data;
    int Length;
    int Offset;
};

class QNVResourcePatcher
{
public:
    QNVResourcePatcher();
    ~QNVResourcePatcher();

    QNVResourcePatcher(const QNVResourcePatcher&) = delete;
    QNVResourcePatcher& operator=(const QNVResourcePatcher&) = delete;

    // The Blowfish key text; empty until set.
    void SetKey(const QNVString& aKey) { mKey = aKey; }
    const QNVString& Key() const { return mKey; }

    bool IsEncrypted(QNVStream* aStream) const;
    // Deciphers aSource into aTarget with the patcher's key.
    bool Decrypt(QNVStream* aSource, QNVStream* aTarget) const;

    // Registers a copy of aLength bytes to write at aOffset of the file aFileName (a
    // bare file name). False for a negative offset or length.
    bool AddPatch(const QNVString& aFileName, const void* aData, int aLength, int aOffset);
    bool HasPatches(const QNVString& aFileName) const;
    // False when no patches are registered under the name; otherwise ApplyPatchList.
    bool ApplyPatches(const QNVString& aFileName, QNVMemoryStream* aStream) const;
    // Writes each record (a QNVPatchRecord*) of the list, in order, into the stream's
    // buffer; size, position and capacity stay. False at the first record that does
    // not fit inside the stream's content; records before it stay applied.
    static bool ApplyPatchList(const QNVList* aList, QNVMemoryStream* aStream);

private:
    const QNVList* Patches(const QNVString& aFileName) const;

    QNVStringList mPatchLists; // sorted; values are owned QNVList* of owned records
    QNVString mKey;
};
