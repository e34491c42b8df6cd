// c_word_filter: hides unwanted words in chat texts by overwriting them with '*'. Words
// are kept per lower-case first letter, exactly as the list holds them.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStream;
class QNVStringList;

class c_word_filter
{
public:
    c_word_filter();
    ~c_word_filter();
    c_word_filter(const c_word_filter&) = delete;
    c_word_filter& operator=(const c_word_filter&) = delete;

    // One word per line; lines that do not start with a letter are ignored.
    bool load(QNVStream* stream);
    void clear();

    // A copy with every listed word found in it (case ignored, also inside longer
    // words) overwritten with '*'.
    QNVString mask_text(const QNVString& text) const;

private:
    static const int bucket_count = 256;

    QNVStringList* m_buckets[bucket_count]; // owned; only 'a'..'z' are ever filled
};
