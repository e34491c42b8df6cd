// c_xni_str: a small owned, zero-terminated text of the engine-wrapper layer (it holds the
// names of the log files). Zero-filled storage reads as "holds nothing", so a global one is
// usable, empty, even before its constructor has run.
#pragma once

class c_xni_str
{
public:
    c_xni_str() {}
    explicit c_xni_str(const char* text);
    ~c_xni_str();
    c_xni_str(const c_xni_str&) = delete;
    c_xni_str& operator=(const c_xni_str&) = delete;

    // Frees an owned text; the object then holds nothing.
    void release();
    // Upper-cases the owned text in place (ASCII letters).
    void make_upper();
    // Owns a copy of the text. A null text is a fatal exit; the object's own text changes
    // nothing.
    void assign(const char* text);

    // The owned text, or null while it holds nothing.
    const char* get() const { return m_text; }

private:
    char* m_text = nullptr;
    int m_status = 0;        // 0 holds nothing, 1 owns its text
    unsigned int m_size = 0; // bytes allocated (length + 1), 0 when empty
};
