// NiCountedString: a reference-counted text used by the match code. Copies share one
// representation {count, length, capacity (16-bit each), characters}; all empty strings share
// one empty representation. Lengths are 16-bit: a text never grows past kMaxLength characters
// (growth beyond is refused, construction cuts).
#pragma once

class NiCountedString
{
public:
    enum
    {
        kMaxLength = 65534,
        kFormatBufferSize = 2048
    };

    struct Statistics
    {
        unsigned int m_uiAllocated;    // representations allocated
        unsigned int m_uiFreed;        // representations freed
        unsigned int m_uiPeak;         // most alive at once
        unsigned int m_uiEmptyCreated; // times the shared empty representation was made
    };

    NiCountedString();
    NiCountedString(const char* pcText);
    NiCountedString(const NiCountedString& kOther);
    ~NiCountedString();
    NiCountedString& operator=(const NiCountedString& kOther);

    // At most 2047 characters (longer output is cut).
    static NiCountedString Format(const char* pcFormat, ...)
#if defined(__MINGW32__)
        __attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    // Appends uiCount characters of pcText: in place when the representation is unshared and
    // has room, else into a new one. False (text unchanged) when the length would pass
    // kMaxLength.
    bool Append(const char* pcText, unsigned int uiCount);

    // A new string of both texts; the left one alone when the sum would pass kMaxLength.
    NiCountedString operator+(const NiCountedString& kOther) const;
    NiCountedString operator+(const char* pcText) const;

    const char* GetText() const;
    operator const char*() const
    {
        return GetText();
    }
    unsigned int GetLength() const;
    unsigned int GetCapacity() const;
    unsigned int GetRefCount() const;
    bool IsEmpty() const
    {
        return GetLength() == 0;
    }
    bool SharesWith(const NiCountedString& kOther) const
    {
        return m_pkRep == kOther.m_pkRep;
    }

    static Statistics GetStatistics();
    static bool IsFormatting();

    struct Rep;

private:
    NiCountedString(Rep* pkRep, bool)
        : m_pkRep(pkRep)
    {
    }

    Rep* m_pkRep;
};
