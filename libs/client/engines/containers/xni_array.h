// T_ARRAY: an array of one element type whose size is fixed at allocation, with one
// "registered" flag per element and a logged check on every access; a failed access hands out
// a spare element, so callers never hold a null reference.
// T_HASH: named items in T_ARRAY buckets, found by a key summed from the name's first 8
// characters; an item's value is created on its first request and counted per request.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/text/QNVString.h"

#include <cstring>
#include <list>
#include <new>

#define XNI_ARRAY_SOURCE "Engines/xni_array"

template <class T>
class T_ARRAY : public c_xni_debug
{
public:
    T_ARRAY()
    {
        name = "T_ARRAY";
        set_names("<unknown array name>", "<unknown array type>");
        set_uninitialized();
    }
    ~T_ARRAY()
    {
        release();
        delete[] m_elements;
        delete[] m_registered;
    }
    T_ARRAY(const T_ARRAY&) = delete;
    T_ARRAY& operator=(const T_ARRAY&) = delete;

    // At most 24 characters of each are kept.
    void set_names(const char* array_name, const char* type_name)
    {
        copy_name(m_array_name, array_name);
        copy_name(m_type_name, type_name);
    }

    // 0, or 10000 (a negative count leaves the array as it was).
    int alloc(int count, bool register_all)
    {
        if (count < 0)
        {
            error_msg(" %s(%d) : T_ARRAY(construction) illegal array size %s %s[0..%d]\n", XNI_ARRAY_SOURCE,
                      __LINE__, m_type_name, m_array_name, count);
            return kFailure;
        }
        release();
        // The previous elements are destroyed here rather than dropped, so a new allocation
        // does not leak the old one.
        delete[] m_elements;
        m_elements = nullptr;
        m_count = 0;
        T* elements = new (std::nothrow) T[count > 0 ? count : 1];
        if (!elements)
        {
            error_msg(" %s(%d) : error : not enough memory for array size %s %s[0..%d]\n", XNI_ARRAY_SOURCE,
                      __LINE__, m_type_name, m_array_name, count);
            return kFailure;
        }
        unsigned char* flags = new (std::nothrow) unsigned char[count > 0 ? count : 1];
        if (!flags)
        {
            delete[] elements;
            error_msg(" %s(%d) : error : not enough memory for array size %s %s[0..%d]\n", XNI_ARRAY_SOURCE,
                      __LINE__, m_type_name, m_array_name, count);
            return kFailure;
        }
        m_elements = elements;
        m_registered = flags;
        m_count = count;
        m_cursor = 0;
        if (register_all)
            debug_msg("Alloc %-16.16s %-16.16s[%d] , all registered\n", m_type_name, m_array_name, count);
        else
            debug_msg("Alloc %-16.16s %-16.16s[%d] ok\n", m_type_name, m_array_name, count);
        m_allocated = 1;
        std::memset(m_registered, register_all ? 1 : 0, static_cast<size_t>(count));
        state = 1;
        return 0;
    }

    T& operator[](int index)
    {
        if (!is_initialized())
        {
            error_msg(" %s(%d) : T_ARRAY::[] %s[%d] of type %s not initialized\n", XNI_ARRAY_SOURCE, __LINE__,
                      m_array_name, m_count, m_type_name);
            return m_spare;
        }
        if (index < 0 || index >= m_count)
        {
            error_msg(" %s(%d) : out of boundaries %s<%s>[%d] while definition is [0..%d]\n",
                      XNI_ARRAY_SOURCE, __LINE__, m_array_name, m_type_name, index, m_count);
            return m_spare;
        }
        if (m_registered[index] == 0)
        {
            error_msg(" %s(%d) : array element not registered %s %s[%d]\n", XNI_ARRAY_SOURCE, __LINE__,
                      m_type_name, m_array_name, index);
            return m_spare;
        }
        return m_elements[index];
    }

    bool is_used(int index) const
    {
        if (index < 0 || index >= m_count || !m_registered)
        {
            error_msg(" %s(%d) : T_ARRAY::is_used : illegal index %d, array %s[%d] of type %s\n",
                      XNI_ARRAY_SOURCE, __LINE__, index, m_array_name, m_count, m_type_name);
            return false;
        }
        return m_registered[index] == 1;
    }

    // The index of the highest registered element (not a number of elements), -1 for none.
    int get_used_count() const
    {
        if (!is_initialized())
        {
            log_not_initialized("get_used_count");
            return 0;
        }
        int last = -1;
        for (int i = 0; i < m_count; ++i)
            if (m_registered[i] == 1)
                last = i;
        return last;
    }

    // Registers the first free element from the cursor on (wrapping) and answers its index.
    int get_free()
    {
        if (!is_initialized())
        {
            log_not_initialized("get_used_count");
            return 0;
        }
        for (int n = 0; n < m_count; ++n)
        {
            const int i = (m_cursor + n) % m_count;
            if (m_registered[i] == 0)
            {
                m_registered[i] = 1;
                m_cursor = i;
                return i;
            }
        }
        return -1;
    }

    void free(int index)
    {
        if (!is_initialized())
        {
            log_not_initialized("free");
            return;
        }
        if (index < 0 || index >= m_count)
        {
            error_msg(" %s(%d) : T_ARRAY::free illegal index %d, array %s[%d] of type %s\n", XNI_ARRAY_SOURCE,
                      __LINE__, index, m_array_name, m_count, m_type_name);
            return;
        }
        m_registered[index] = 0;
    }

    // Drops the registered flags; the elements stay until the next alloc or destruction.
    void release()
    {
        if (!is_initialized())
            return;
        set_uninitialized();
        m_allocated = 0;
        delete[] m_registered;
        m_registered = nullptr;
    }

    int get_count() const { return m_count; }
    const char* get_array_name() const { return m_array_name; }
    const char* get_type_name() const { return m_type_name; }
    T& get_spare() { return m_spare; }

private:
    static void copy_name(char (&field)[25], const char* text)
    {
        const char* source = text ? text : "";
        size_t length = 0;
        while (length < sizeof field - 1 && source[length])
            ++length;
        std::memcpy(field, source, length);
        field[length] = 0;
    }
    void log_not_initialized(const char* operation) const
    {
        error_msg(" %s(%d) : T_ARRAY::%s %s[%d] of type %s not initialized\n", XNI_ARRAY_SOURCE, __LINE__,
                  operation, m_array_name, m_count, m_type_name);
    }

    T m_spare{};
    T* m_elements = nullptr;
    int m_count = 0;
    int m_cursor = 0;
    int m_allocated = 0;
    unsigned char* m_registered = nullptr;
    char m_array_name[25];
    char m_type_name[25];
};

// An item of a T_HASH. T derives from c_xni_debug (its state word tells whether the value
// exists) and offers int hash_create(const char* name, ...) (given what the request
// passes on) and int release(int force).
template <class T>
struct T_HASH_ITEM
{
    QNVString m_name; // upper-cased
    T m_value;
    int m_use_count = 0;

    // 0 with one more use, or the creation's status.
    template <class... Args>
    int acquire(const char* requested, const Args&... args)
    {
        if (!m_value.is_initialized())
        {
            const int status = m_value.hash_create(requested, args...);
            if (status != 0)
                return status;
        }
        ++m_use_count;
        return 0;
    }
    void release_step(const c_xni_debug& log)
    {
        const int before = m_use_count--;
        if (before <= 0)
        {
            log.debug_msg("Releasing texture <%s>\n", m_name.c_str());
            m_value.release(0);
        }
    }
    void destroy(const c_xni_debug& log)
    {
        m_use_count = 0;
        release_step(log);
    }
};

template <class T>
struct T_HASH_BUCKET
{
    int m_live = 1;
    std::list<T_HASH_ITEM<T>> m_items;
};

template <class T>
class T_HASH
{
public:
    // log: the owner's logging base, which writes the table's lines.
    explicit T_HASH(const c_xni_debug& log)
        : m_log(log)
    {
        m_table.set_names("T_HASH_ITEM<T>", "T_HASH::m_table");
    }
    ~T_HASH()
    {
        if (m_initialized)
            release();
        clear_bucket(m_table.get_spare());
    }
    T_HASH(const T_HASH&) = delete;
    T_HASH& operator=(const T_HASH&) = delete;

    void init(int buckets)
    {
        m_table.alloc(buckets, true);
        m_buckets = buckets;
        m_initialized = 1;
    }

    // The value of the named item, created on its first request (the arguments go on to
    // its creation); null on failure.
    template <class... Args>
    T* get(const char* item_name, const Args&... args)
    {
        if (!item_name)
            return nullptr;
        T_HASH_BUCKET<T>& bucket = m_table[key(item_name)];
        for (T_HASH_ITEM<T>& item : bucket.m_items)
            if (item.m_name.CompareNoCase(item_name) == 0)
                return item.acquire(item_name, args...) == 0 ? &item.m_value : nullptr;
        bucket.m_items.emplace_back();
        T_HASH_ITEM<T>& item = bucket.m_items.back();
        item.m_name = QNVString(item_name).ToUpper();
        return item.acquire(item_name, args...) == 0 ? &item.m_value : nullptr;
    }

    void release()
    {
        if (!m_initialized)
            return;
        m_log.debug_msg("(hash) releasing\n");
        const int used = m_table.get_used_count();
        for (int i = 0; i < used; ++i)
            if (m_table.is_used(i))
                clear_bucket(m_table[i]);
        // The last bucket of a fully registered table is left out of the walk above; its
        // items are given back here rather than kept past the release.
        if (used >= 0 && m_table.is_used(used))
            clear_bucket(m_table[used]);
        m_table.release();
        m_initialized = 0;
    }

    // Sum of the first 8 characters as signed bytes, taken after upper-casing so that one
    // name in any letter case finds the same bucket.
    static int key(const char* item_name)
    {
        int sum = 0;
        for (int i = 0; i < 8 && item_name[i]; ++i)
        {
            char c = item_name[i];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            sum += static_cast<signed char>(c);
        }
        return sum;
    }

    int is_initialized() const { return m_initialized; }
    T_ARRAY<T_HASH_BUCKET<T>>& get_table() { return m_table; }

private:
    void clear_bucket(T_HASH_BUCKET<T>& bucket)
    {
        if (!bucket.m_live && bucket.m_items.empty())
            return;
        for (T_HASH_ITEM<T>& item : bucket.m_items)
        {
            m_log.debug_msg("(hash_item) Releasing <%s>\n", item.m_name.c_str());
            item.release_step(m_log);
        }
        for (T_HASH_ITEM<T>& item : bucket.m_items)
            item.destroy(m_log);
        bucket.m_items.clear();
        bucket.m_live = 0;
    }

    int m_initialized = 0;
    int m_buckets = 0;
    const c_xni_debug& m_log;
    T_ARRAY<T_HASH_BUCKET<T>> m_table;
};
