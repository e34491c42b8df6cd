/*
 * Holds one heap copy of a text, with pointer, status and size changed together so that they
 * agree. Replacing the text goes through release, which also serves the destructor and may be
 * called repeatedly.
 */
#include "libs/foundation/log/c_xni_str.h"

#include "libs/foundation/log/c_xni_log.h"

#include <cstdlib>
#include <cstring>

c_xni_str::c_xni_str(const char* text)
{
    if (text)
        assign(text);
}

c_xni_str::~c_xni_str()
{
    release();
}

void c_xni_str::release()
{
    std::free(m_text);
    m_text = nullptr;
    m_status = 0;
    m_size = 0;
}

void c_xni_str::make_upper()
{
    if (!m_text)
        return;
    for (char* p = m_text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - ('a' - 'A'));
}

void c_xni_str::assign(const char* text)
{
    if (!text)
        xni_fatal_exit(" %s(%d) : assignment to a NULL string\n", __FILE__, __LINE__);
    // Assigning the object's own pointer must stop here, before its buffer is replaced.
    if (text == m_text)
        return;
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy)
        return; // out of memory: keep the old text
    // The copy is complete before the old text is freed.
    std::memcpy(copy, text, size);
    release();
    m_text = copy;
    m_status = 1;
    m_size = static_cast<unsigned int>(size);
}
