/*
 * Implements a text string whose copies share one reference-counted representation until one of
 * them is edited. Constructors and concatenation build a representation through NewRep, and
 * copying only raises the count. Code that edits in place first calls MakeUnique, then Reserve if
 * the text grows, and only then writes to the buffer and updates the length. Lengths are stored
 * and a zero terminator follows the text, but an empty string may have no buffer at all. Searches
 * work on the stored length, while comparisons run to the terminator.
 */
#include "libs/foundation/text/QNVString.h"

#include "libs/foundation/system/QNVAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using QNVStr = QNVString::QNVStr;

namespace
{

// Counts change atomically: the shared empty representation is touched by every
// thread that makes an empty string (the network thread builds log lines too).
void AddRef(QNVStr* aRep)
{
    // Relaxed order is enough, because the caller already holds a reference that keeps the
    // representation alive.
    __atomic_add_fetch(&aRep->RefCount, 1, __ATOMIC_RELAXED);
}

void Release(QNVStr* aRep)
{
    // The release and acquire order makes the other holders' earlier accesses complete before the
    // last one frees the memory.
    if (__atomic_sub_fetch(&aRep->RefCount, 1, __ATOMIC_ACQ_REL) == 0)
    {
        std::free(aRep->Text);
        delete aRep;
    }
}

bool IsShared(const QNVStr* aRep)
{
    // A count of 1 means the asking string is the sole holder, so it may write in place.
    return __atomic_load_n(&aRep->RefCount, __ATOMIC_ACQUIRE) > 1;
}

QNVStr* NewPrivateEmpty()
{
    // The fields are text, count, length and capacity. Text stays null here, so code that writes
    // must get a buffer from Reserve first.
    return new QNVStr{nullptr, 1, 0, 0};
}

// The process-wide empty representation; the library keeps one reference, so it is never
// freed. A function-local static is created safely on first use. The launcher gives every
// empty string a representation of its own instead.
QNVStr* EmptyRep()
{
    if (QNVPrivateEmptyStrings())
        return NewPrivateEmpty();
    static QNVStr* sEmpty = NewPrivateEmpty();
    // The reference added here belongs to the caller and is given back by Release like any other.
    AddRef(sEmpty);
    return sEmpty;
}

// A representation holding exactly the given bytes (or the empty one).
QNVStr* NewRep(const char* aFirst, int aFirstLength, const char* aSecond = nullptr, int aSecondLength = 0)
{
    int length = aFirstLength + aSecondLength;
    if (length <= 0)
        return EmptyRep();
    // The capacity includes the terminator: joining "ab" and "c" gives length 3 and capacity 4.
    // The buffer comes from malloc because Reserve later grows it with realloc.
    QNVStr* rep = new QNVStr{static_cast<char*>(std::malloc(length + 1)), 1, length, length + 1};
    if (aFirstLength > 0)
        std::memcpy(rep->Text, aFirst, aFirstLength);
    if (aSecondLength > 0)
        std::memcpy(rep->Text + aFirstLength, aSecond, aSecondLength);
    rep->Text[length] = 0;
    return rep;
}

int SafeLength(const char* aText)
{
    return aText ? static_cast<int>(std::strlen(aText)) : 0;
}

bool IsBlank(char aChar)
{
    // Unsigned, so that all control bytes and the space count as blank but bytes from 128 up do
    // not.
    return static_cast<unsigned char>(aChar) <= 32;
}

char AsciiLower(char aChar)
{
    return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar + ('a' - 'A')) : aChar;
}

char AsciiUpper(char aChar)
{
    return (aChar >= 'a' && aChar <= 'z') ? static_cast<char>(aChar - ('a' - 'A')) : aChar;
}

// Answers the difference of the first unequal bytes after lowering ASCII letters, not just -1, 0
// or 1: "a" against "C" gives -2, and "ab" against "abc" gives -99. Callers should test the sign
// alone.
int CompareNoCaseTexts(const char* aLeft, const char* aRight)
{
    for (;; ++aLeft, ++aRight)
    {
        if (*aLeft == *aRight)
        {
            if (*aLeft == 0)
                return 0;
            continue;
        }
        int left = static_cast<unsigned char>(AsciiLower(*aLeft));
        int right = static_cast<unsigned char>(AsciiLower(*aRight));
        if (left != right || left == 0)
            return left - right;
    }
}

int Sign(int aValue)
{
    return aValue < 0 ? -1 : (aValue > 0 ? 1 : 0);
}

// Forward search: first match at or after aStart.
int FindForward(const QNVStr* aRep, const char* aText, int aTextLength, int aStart)
{
    int length = aRep->StringLength;
    // An empty search text is never found, rather than matching at the start position.
    if (aStart < 0 || length == 0 || aTextLength <= 0)
        return -1;
    for (int p = aStart; p <= length - aTextLength; ++p)
        if (std::memcmp(aRep->Text + p, aText, aTextLength) == 0)
            return p;
    return -1;
}

// Backward search: last match that ends at or before aStart.
int FindBackward(const QNVStr* aRep, const char* aText, int aTextLength, int aStart)
{
    int length = aRep->StringLength;
    if (aStart < 0 || aStart >= length || length == 0 || aTextLength <= 0)
        return -1;
    // The first candidate ends exactly at aStart: with aStart 4 and a text of 2 bytes the search
    // begins at position 3.
    for (int p = aStart - aTextLength + 1; p >= 0; --p)
        if (std::memcmp(aRep->Text + p, aText, aTextLength) == 0)
            return p;
    return -1;
}

bool PointsInto(const QNVStr* aRep, const char* aBuffer)
{
    // Tests the whole capacity, not just the text. Append and InsertBytes ask this because their
    // source may lie in the buffer they are about to move or free.
    return aRep->Text && aBuffer >= aRep->Text && aBuffer < aRep->Text + aRep->Capacity;
}

} // namespace

// ---- construction and assignment ----

QNVString::QNVString()
    : mData(EmptyRep())
{
}

QNVString::QNVString(const QNVString& aOther)
    : mData(aOther.mData)
{
    AddRef(mData);
}

// A null pointer gives an empty string.
QNVString::QNVString(const char* aText)
    : mData(NewRep(aText, SafeLength(aText)))
{
}

QNVString::QNVString(const char* aBuffer, int aLength)
    : mData(aBuffer && aLength > 0 ? NewRep(aBuffer, aLength) : EmptyRep())
{
}

// A zero character makes a string of length 1 here, whereas appending one with += or + adds
// nothing.
QNVString::QNVString(char aChar)
    : mData(NewRep(&aChar, 1))
{
}

QNVString::QNVString(const char* aLeft, const char* aRight)
    : mData(NewRep(aLeft, SafeLength(aLeft), aRight, SafeLength(aRight)))
{
}

QNVString::~QNVString()
{
    Release(mData);
}

QNVString& QNVString::operator=(const QNVString& aOther)
{
    if (this != &aOther)
    {
        AddRef(aOther.mData);
        Release(mData);
        mData = aOther.mData;
    }
    return *this;
}

QNVString& QNVString::operator=(const char* aText)
{
    // The text is copied before the old representation is released, so aText may point into this
    // very string.
    QNVString text(aText);
    return *this = text;
}

QNVString QNVString::Format(const char* aFormat, ...)
{
    va_list args;
    va_start(args, aFormat);
    QNVString result = FormatV(aFormat, args);
    va_end(args);
    return result;
}

QNVString QNVString::FormatV(const char* aFormat, va_list aArgs)
{
    char buffer[2048];
    buffer[0] = 0;
    buffer[sizeof buffer - 1] = 0;
    // Output goes to a fixed buffer, so a result of 3000 characters comes back as its first 2047.
    // A null format gives an empty string.
    if (aFormat)
        std::vsnprintf(buffer, sizeof buffer, aFormat, aArgs);
    buffer[sizeof buffer - 1] = 0; // output past 2047 characters is cut
    return QNVString(buffer);
}

void QNVString::AssignBytes(const char* aBuffer, int aLength)
{
    // The new representation is built before the old one is released, so the bytes may come from
    // the old one.
    QNVStr* rep = NewRep(aBuffer, aLength);
    Release(mData);
    mData = rep;
}

// Gives this string a representation of its own and must run before any write to the buffer. The
// copy is exactly as large as the text, so spare capacity is lost; that is why Reserve has to come
// after it, not before.
void QNVString::MakeUnique()
{
    if (!IsShared(mData))
        return;
    QNVStr* rep;
    int length = mData->StringLength;
    if (length == 0)
    {
        rep = NewPrivateEmpty();
    }
    else
    {
        rep = new QNVStr{static_cast<char*>(std::malloc(length + 1)), 1, length, length + 1};
        std::memcpy(rep->Text, mData->Text, length + 1);
    }
    Release(mData);
    mData = rep;
}

void QNVString::Reserve(int aNeed)
{
    // This early return does not unshare, so callers that go on to write must have called
    // MakeUnique themselves.
    if (aNeed < mData->Capacity)
        return;
    MakeUnique();
    // Rounds to the next multiple of 32 above the need, so 10 gives 32 and 32 gives 64; repeated
    // small appends then seldom reallocate.
    int capacity = (aNeed / 32 + 1) * 32;
    char* text = static_cast<char*>(std::realloc(mData->Text, capacity));
    // With no buffer yet, realloc acts as malloc and its bytes are undefined, so the terminator is
    // set here.
    if (!mData->Text)
        text[0] = 0;
    mData->Text = text;
    mData->Capacity = capacity;
}

// ---- appending ----

// Appends exactly aLength bytes and a terminator (the buffer need not be
// zero-terminated).
void QNVString::Append(const char* aBuffer, int aLength)
{
    if (!aBuffer || aLength <= 0)
        return;
    // MakeUnique and Reserve can free or move the source when it lies in this string, so it is
    // copied out first.
    if (PointsInto(mData, aBuffer))
    {
        QNVString copy(aBuffer, aLength);
        Append(copy.mData->Text, aLength);
        return;
    }
    int length = mData->StringLength;
    // An empty string takes a fresh representation of exact size; the code below can then rely on
    // having a buffer.
    if (length == 0)
    {
        AssignBytes(aBuffer, aLength);
        return;
    }
    MakeUnique();
    Reserve(length + aLength + 1);
    std::memcpy(mData->Text + length, aBuffer, aLength);
    mData->StringLength = length + aLength;
    mData->Text[length + aLength] = 0;
}

QNVString& QNVString::operator+=(const QNVString& aOther)
{
    QNVString keep(aOther); // keeps the text alive when appending to itself
    Append(keep.mData->Text, keep.mData->StringLength);
    return *this;
}

QNVString& QNVString::operator+=(const char* aText)
{
    Append(aText, SafeLength(aText));
    return *this;
}

QNVString& QNVString::operator+=(char aChar)
{
    if (aChar != 0)
        Append(&aChar, 1);
    return *this;
}

QNVString operator+(const QNVString& aLeft, const QNVString& aRight)
{
    QNVString result;
    // The empty representation made by the default constructor is given back first, then both
    // parts are joined in a single allocation. The other + operators do the same.
    Release(result.mData);
    result.mData =
        NewRep(aLeft.mData->Text, aLeft.mData->StringLength, aRight.mData->Text, aRight.mData->StringLength);
    return result;
}

QNVString operator+(const QNVString& aLeft, const char* aRight)
{
    QNVString result;
    Release(result.mData);
    result.mData = NewRep(aLeft.mData->Text, aLeft.mData->StringLength, aRight, SafeLength(aRight));
    return result;
}

QNVString operator+(const QNVString& aLeft, char aRight)
{
    QNVString result;
    Release(result.mData);
    // A zero character counts as length 0 and leaves the left text unchanged.
    result.mData = NewRep(aLeft.mData->Text, aLeft.mData->StringLength, &aRight, aRight ? 1 : 0);
    return result;
}

QNVString operator+(const char* aLeft, const QNVString& aRight)
{
    QNVString result;
    Release(result.mData);
    result.mData = NewRep(aLeft, SafeLength(aLeft), aRight.mData->Text, aRight.mData->StringLength);
    return result;
}

// ---- comparison ----

bool QNVString::operator==(const QNVString& aOther) const
{
    // Strings sharing a representation are equal without looking at the bytes. Otherwise the
    // comparison stops at the first zero byte.
    return mData == aOther.mData || std::strcmp(c_str(), aOther.c_str()) == 0;
}

bool QNVString::operator==(const char* aText) const
{
    return std::strcmp(c_str(), aText ? aText : "") == 0;
}

int QNVString::Compare(const QNVString& aOther) const
{
    return mData == aOther.mData ? 0 : Sign(std::strcmp(c_str(), aOther.c_str()));
}

int QNVString::Compare(const char* aText) const
{
    return Sign(std::strcmp(c_str(), aText ? aText : ""));
}

int QNVString::CompareNoCase(const QNVString& aOther) const
{
    return CompareNoCaseTexts(c_str(), aOther.c_str());
}

int QNVString::CompareNoCase(const char* aText) const
{
    return CompareNoCaseTexts(c_str(), aText ? aText : "");
}

// ---- search ----

int QNVString::Find(const QNVString& aText) const
{
    return FindForward(mData, aText.c_str(), aText.Length(), 0);
}

int QNVString::Find(const char* aText) const
{
    return FindForward(mData, aText, SafeLength(aText), 0);
}

int QNVString::Find(char aChar) const
{
    // Searching for the zero character passes length 0 and so answers -1.
    return FindForward(mData, &aChar, aChar ? 1 : 0, 0);
}

int QNVString::Find(const char* aText, int aStart) const
{
    return FindForward(mData, aText, SafeLength(aText), aStart);
}

int QNVString::Find(char aChar, int aStart) const
{
    return FindForward(mData, &aChar, aChar ? 1 : 0, aStart);
}

int QNVString::FindLast(const char* aText) const
{
    // The search starts at the last character; for an empty string that is -1, which FindBackward
    // answers with -1.
    return FindBackward(mData, aText, SafeLength(aText), mData->StringLength - 1);
}

int QNVString::FindLastFrom(const char* aText, int aStart) const
{
    return FindBackward(mData, aText, SafeLength(aText), aStart);
}

// ---- editing ----

void QNVString::SetAt(int aIdx, char aChar)
{
    QNV_ASSERT(aIdx >= 0 && aIdx < mData->StringLength);
    // An index out of range changes nothing if execution passes the assert. Leaving early for an
    // equal character avoids unsharing, which ToUpper and ToLower count on.
    if (aIdx < 0 || aIdx >= mData->StringLength || mData->Text[aIdx] == aChar)
        return;
    MakeUnique();
    mData->Text[aIdx] = aChar;
}

char QNVString::operator[](int aIdx) const
{
    QNV_ASSERT(aIdx >= 0 && aIdx < mData->StringLength);
    if (aIdx < 0 || aIdx >= mData->StringLength)
        return 0;
    return mData->Text[aIdx];
}

void QNVString::Delete(int aFrom, int aCount)
{
    if (aCount <= 0)
        return;
    QNV_ASSERT(aFrom >= 0 && aFrom < mData->StringLength);
    int length = mData->StringLength;
    if (aFrom < 0 || aFrom >= length)
        return;
    MakeUnique();
    char* text = mData->Text;
    // Added as long long because a huge aCount, used to mean everything to the end, would overflow
    // an int.
    if (static_cast<long long>(aFrom) + aCount < length)
    {
        // The extra byte moves the terminator along. Deleting 2 from position 1 of "abcdef" moves
        // the 4 bytes of "def" and its terminator, leaving "adef".
        std::memmove(text + aFrom, text + aFrom + aCount, length - aFrom - aCount + 1);
        mData->StringLength = length - aCount;
    }
    else
    {
        // A count reaching the end or beyond just cuts the text: deleting 100 from position 4 of
        // "abcdef" leaves "abcd".
        text[aFrom] = 0;
        mData->StringLength = aFrom;
    }
}

// Cuts the text or pads it with spaces; a negative length counts as 0. Cutting to 0 keeps the
// buffer, so an empty string does not always have a null Text.
void QNVString::SetLength(int aLength)
{
    if (aLength < 0)
        aLength = 0;
    int length = mData->StringLength;
    if (aLength == length)
        return;
    MakeUnique();
    if (aLength > length)
    {
        // Must come before the padding, since an empty string may have no buffer until now.
        Reserve(aLength + 1);
        std::memset(mData->Text + length, ' ', aLength - length);
    }
    mData->Text[aLength] = 0;
    mData->StringLength = aLength;
}

void QNVString::Insert(const QNVString& aText, int aPos)
{
    // Holds a reference, so a string can be inserted into itself; InsertBytes then sees that the
    // source lies in its own buffer and copies it.
    QNVString keep(aText);
    InsertBytes(keep.mData->Text, aPos, keep.mData->StringLength);
}

void QNVString::Insert(const char* aBuffer, int aPos, int aLength)
{
    // A length of -1 means up to the terminating zero.
    InsertBytes(aBuffer, aPos, aLength == -1 ? SafeLength(aBuffer) : aLength);
}

void QNVString::InsertBytes(const char* aBuffer, int aPos, int aLength)
{
    if (!aBuffer || aLength <= 0)
        return;
    if (aPos < 0)
        aPos = 0;
    int length = mData->StringLength;
    // A position past the end appends without filling the gap. Empty strings also leave here, so
    // the code below has a buffer.
    if (aPos >= length)
    {
        Append(aBuffer, aLength);
        return;
    }
    if (PointsInto(mData, aBuffer))
    {
        QNVString copy(aBuffer, aLength);
        InsertBytes(copy.mData->Text, aPos, aLength);
        return;
    }
    MakeUnique();
    Reserve(length + aLength + 1);
    char* text = mData->Text;
    // Opens the gap from the back, terminator included: inserting "XY" at 1 into "abcd" moves 4
    // bytes from position 1 to 3 and gives "aXYbcd".
    std::memmove(text + aPos + aLength, text + aPos, length - aPos + 1);
    std::memcpy(text + aPos, aBuffer, aLength);
    mData->StringLength = length + aLength;
}

void QNVString::MakeLower()
{
    if (mData->StringLength == 0)
        return;
    MakeUnique();
    for (int i = 0; i < mData->StringLength; ++i)
        mData->Text[i] = AsciiLower(mData->Text[i]);
}

void QNVString::Replace(const char* aFind, const QNVString& aWith)
{
    // The replacement may be this string itself, which the edits below would otherwise change
    // midway.
    QNVString with(aWith);
    int findLength = SafeLength(aFind);
    if (findLength == 0)
        return;
    QNVString find(aFind); // the sought text may live inside this string
    int pos = 0;
    for (;;)
    {
        int match = FindForward(mData, find.c_str(), findLength, pos);
        if (match < 0)
            return;
        Delete(match, findLength);
        Insert(with, match);
        // Goes on behind the inserted text, so a replacement containing the sought text cannot
        // loop forever: replacing "a" by "aa" in "aba" gives "aabaa".
        pos = match + with.Length();
    }
}

void QNVString::Replace(const char* aFind, const char* aWith)
{
    Replace(aFind, QNVString(aWith));
}

// ---- reading ----

char QNVString::LastChar() const
{
    return mData->StringLength > 0 ? mData->Text[mData->StringLength - 1] : 0;
}

QNVString QNVString::SubString(int aPos, int aCount) const
{
    int length = mData->StringLength;
    if (aPos < 0)
        aPos = 0;
    if (aCount <= 0 || aPos >= length)
        return QNVString();
    // Compares with the remaining length instead of adding aPos and aCount, which could overflow.
    // A negative aPos was moved to 0 without shortening the count, so position -2 with count 3
    // gives the first 3 characters.
    int count = aCount < length - aPos ? aCount : length - aPos;
    return QNVString(mData->Text + aPos, count);
}

QNVString QNVString::ToUpper() const
{
    // Shares the text at first. SetAt unshares at the first letter that really changes, so a text
    // already in upper case is returned without a copy.
    QNVString result(*this);
    for (int i = 0; i < result.Length(); ++i)
        result.SetAt(i, AsciiUpper(result.mData->Text[i]));
    return result;
}

QNVString QNVString::ToLower() const
{
    QNVString result(*this);
    for (int i = 0; i < result.Length(); ++i)
        result.SetAt(i, AsciiLower(result.mData->Text[i]));
    return result;
}

QNVString QNVString::Trim() const
{
    return QNVTrim(*this);
}

QNVString QNVString::TrimRight() const
{
    return QNVTrimRight(*this);
}

QNVString QNVUpperCase(QNVString aText)
{
    return aText.ToUpper();
}

QNVString QNVLowerCase(QNVString aText)
{
    return aText.ToLower();
}

QNVString QNVTrimRight(QNVString aText)
{
    int end = aText.Length();
    // The pointer stays valid because aText is this function's own reference and is not edited.
    const char* text = aText.c_str();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    // With nothing to trim, the shared text is returned instead of a new copy. An all-blank text
    // ends at 0 and becomes empty through SubString.
    if (end == aText.Length())
        return aText;
    return aText.SubString(0, end);
}

QNVString QNVTrimLeft(QNVString aText)
{
    int start = 0;
    const char* text = aText.c_str();
    while (start < aText.Length() && IsBlank(text[start]))
        ++start;
    if (start == 0)
        return aText;
    return aText.SubString(start, aText.Length() - start);
}

// Blank means any byte up to 32, so tabs and line breaks at either end go along with spaces, while
// those inside the text stay.
QNVString QNVTrim(QNVString aText)
{
    return QNVTrimLeft(QNVTrimRight(aText));
}
