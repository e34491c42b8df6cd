/*
 * Masks listed words by trying, at each letter of a text, just the words that share its first
 * letter. Loading sorts the words into buckets indexed by that letter in lower case, and masking
 * reads them without changing them. After a failed load the buckets are empty and texts pass
 * through unaltered.
 */
#include "libs/gamedata/wordfilter/c_word_filter.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{

// Folds ASCII letters only. The unsigned result keeps bytes above 127 from becoming negative
// bucket indexes.
unsigned char LowerByte(char aChar)
{
    const unsigned char c = static_cast<unsigned char>(aChar);
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The first aLength bytes at aText equal aWord, case ignored.
bool MatchesAt(const char* aText, const QNVString& aWord)
{
    for (int i = 0; i < aWord.Length(); ++i)
    {
        if (LowerByte(aText[i]) != LowerByte(aWord[i]))
            return false;
    }
    return true;
}

} // namespace

c_word_filter::c_word_filter()
    : m_buckets()
{
}

c_word_filter::~c_word_filter()
{
    clear();
}

void c_word_filter::clear()
{
    for (QNVStringList*& bucket : m_buckets)
    {
        delete bucket;
        bucket = nullptr;
    }
}

bool c_word_filter::load(QNVStream* stream)
{
    clear();
    if (!stream)
        return false;
    QNVStringList lines;
    if (!lines.LoadFromStream(stream))
        return false;
    for (int i = 0; i < lines.Count(); ++i)
    {
        const QNVString word = lines.Key(i);
        if (word.IsEmpty())
            continue;
        const unsigned char first = LowerByte(word[0]);
        if (first < 'a' || first > 'z')
            continue;
        if (!m_buckets[first])
            m_buckets[first] = new QNVStringList;
        m_buckets[first]->Add(word);
    }
    return true;
}

QNVString c_word_filter::mask_text(const QNVString& text) const
{
    QNVString masked = text;
    const int length = masked.Length();
    for (int p = 0; p < length; ++p)
    {
        const unsigned char first = LowerByte(masked[p]);
        if (first < 'a' || first > 'z' || !m_buckets[first])
            continue;
        const QNVStringList* bucket = m_buckets[first];
        for (int w = 0; w < bucket->Count(); ++w)
        {
            // Matching works on the copy already masked, so an earlier hit hides later ones. If
            // "bad" comes before "badge" in the bucket, "badge" becomes "***ge" and the longer
            // word no longer matches.
            const QNVString word = bucket->Key(w);
            if (word.Length() > length - p || !MatchesAt(masked.c_str() + p, word))
                continue;
            for (int i = 0; i < word.Length(); ++i)
                masked.SetAt(p + i, '*');
        }
    }
    return masked;
}
