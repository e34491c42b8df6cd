// The footballer's animations as the match engine knows them: names (found without regard to
// case) and lengths in seconds. The on-screen footballer fills it from its animation files.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

class c_fb_animation_table
{
public:
    // Appends an animation; its id is its index.
    int add(const char* name, float length);
    // The id of the named animation, -1 when unknown.
    int find(const char* name) const;
    // The length of the named animation, 0 when unknown.
    float length_of(const char* name) const;
    float length_of(int id) const;
    // The name of the animation with that id, "" when unknown.
    const char* name_of(int id) const;
    int count() const { return static_cast<int>(m_entries.size()); }

private:
    struct entry
    {
        QNVString name;
        float length;
    };
    std::vector<entry> m_entries;
};
