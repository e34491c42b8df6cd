// QNVString: the program's byte string with a shared, reference-counted text
// (copy on write). All empty strings share one process-wide representation,
// except in the launcher build, where each empty string gets its own.
#pragma once

#include <cstdarg>

#if defined(__MINGW32__) && defined(__MINGW_PRINTF_FORMAT)
#define KV_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define KV_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KV_PRINTF_FORMAT(fmt, args)
#endif

class QNVString
{
public:
    // The shared representation. Text is null when nothing was ever allocated;
    // readers treat a null text as an empty one.
    struct QNVStr
    {
        char* Text;
        int RefCount;
        int StringLength; // characters, terminator not counted
        int Capacity;     // bytes allocated for Text, terminator included
    };

    QNVString();
    QNVString(const QNVString& aOther);
    QNVString(const char* aText);
    QNVString(const char* aBuffer, int aLength);
    explicit QNVString(char aChar);
    QNVString(const char* aLeft, const char* aRight); // the concatenation of both
    ~QNVString();

    QNVString& operator=(const QNVString& aOther);
    QNVString& operator=(const char* aText);

    // printf-style formatting into a new string of at most 2047 characters.
    static QNVString Format(const char* aFormat, ...) KV_PRINTF_FORMAT(1, 2);
    static QNVString FormatV(const char* aFormat, va_list aArgs);

    // Appending and concatenation.
    void Append(const char* aBuffer, int aLength);
    QNVString& operator+=(const QNVString& aOther);
    QNVString& operator+=(const char* aText);
    QNVString& operator+=(char aChar);
    friend QNVString operator+(const QNVString& aLeft, const QNVString& aRight);
    friend QNVString operator+(const QNVString& aLeft, const char* aRight);
    friend QNVString operator+(const QNVString& aLeft, char aRight);
    friend QNVString operator+(const char* aLeft, const QNVString& aRight);

    // Comparison: unsigned bytes up to the first 0 byte of either side.
    bool operator==(const QNVString& aOther) const;
    bool operator==(const char* aText) const;
    bool operator!=(const QNVString& aOther) const { return !(*this == aOther); }
    bool operator!=(const char* aText) const { return !(*this == aText); }
    bool operator<(const QNVString& aOther) const { return Compare(aOther) < 0; }
    bool operator>(const QNVString& aOther) const { return Compare(aOther) > 0; }
    int Compare(const QNVString& aOther) const; // -1, 0 or 1
    int Compare(const char* aText) const;
    int CompareNoCase(const QNVString& aOther) const; // negative, 0 or positive
    int CompareNoCase(const char* aText) const;

    // Search; positions are 0-based, -1 means not found.
    int Find(const QNVString& aText) const;
    int Find(const char* aText) const;
    int Find(char aChar) const;
    int Find(const char* aText, int aStart) const;
    int Find(char aChar, int aStart) const;
    int FindLast(const char* aText) const;
    int FindLastFrom(const char* aText, int aStart) const; // last match ending at or before aStart

    // Editing; each makes the text exclusive before it changes it.
    void SetAt(int aIdx, char aChar);
    void Delete(int aFrom, int aCount);
    void SetLength(int aLength); // a longer length pads with spaces
    void Insert(const QNVString& aText, int aPos);
    void Insert(const char* aBuffer, int aPos, int aLength = -1); // -1: strlen
    void MakeLower();
    void Replace(const char* aFind, const QNVString& aWith);
    void Replace(const char* aFind, const char* aWith);
    void MakeUnique();
    void Reserve(int aNeed); // aNeed counts the terminator

    // Reading.
    char operator[](int aIdx) const; // 0 outside the text
    const char* c_str() const { return mData->Text ? mData->Text : ""; }
    int Length() const { return mData->StringLength; }
    bool IsEmpty() const { return mData->StringLength == 0; }
    char LastChar() const;
    QNVString SubString(int aPos, int aCount) const;
    QNVString ToUpper() const;
    QNVString ToLower() const;
    QNVString Trim() const;
    QNVString TrimRight() const;
    int ToInt(int aDefault = 0) const;
    float ToFloat(float aDefault = 0.0f) const;
    unsigned char HexToByte() const;

    // Static creators.
    static QNVString FromInt(int aValue);
    static QNVString FromUInt(unsigned int aValue);
    static QNVString FromIntPadded(int aValue, int aWidth);
    static QNVString FromUIntPadded(unsigned int aValue, int aWidth);
    static QNVString FromUIntPadLeft(unsigned int aValue, int aWidth, char aPad);
    static QNVString FromUIntPadRight(unsigned int aValue, int aWidth, char aPad);
    static QNVString FromByteHex(unsigned int aValue);

    // The representation; read-only for callers (text, count, length, capacity).
    QNVStr* mData;

private:
    void AssignBytes(const char* aBuffer, int aLength);
    void InsertBytes(const char* aBuffer, int aPos, int aLength);
};

unsigned char QNVHexPairToByte(const char* aText);
QNVString QNVUpperCase(QNVString aText);
QNVString QNVLowerCase(QNVString aText);
QNVString QNVTrim(QNVString aText);
QNVString QNVTrimLeft(QNVString aText);
QNVString QNVTrimRight(QNVString aText);
int QNVStringToInt(QNVString aText, int aDefault);
// A number as settings files hold it for the platform's ini object: the trimmed text is
// decimal digits or hexadecimal digits after "$" or "0x", with an optional leading '-'
// ("+5" is not a number). Hexadecimal gives the 32-bit pattern of up to eight digits.
// False, aValue untouched, for anything else or a decimal value outside 32 bits.
bool QNVParseSettingInteger(const QNVString& aText, int& aValue);
float QNVStringToFloat(QNVString aText, float aDefault);

inline bool operator==(const char* aText, const QNVString& aString)
{
    return aString == aText;
}
inline bool operator!=(const char* aText, const QNVString& aString)
{
    return !(aString == aText);
}
