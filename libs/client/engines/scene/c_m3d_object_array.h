// c_m3d_object_array: a numbered list of scene file names read from "scene.ini" (as [BACK]
// BKG1=..., BKG2=...), with one scene-object slot per name that the derived class fills. The
// array owns the objects in its slots.
#pragma once

#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/foundation/text/QNVString.h"

#include <string>
#include <vector>

class c_m3d_object_array : public c_xni_debug
{
public:
    c_m3d_object_array();
    ~c_m3d_object_array();
    c_m3d_object_array(const c_m3d_object_array&) = delete;
    c_m3d_object_array& operator=(const c_m3d_object_array&) = delete;

    // The count is that of consecutive keys prefix1, prefix2, ...; none of them is an error.
    int load(const char* path_prefix, const char* section, const char* key_prefix);
    // None gives "./"; only on a loaded array.
    int set_path(const char* path_prefix);
    // Prefix and file name (empty for an index outside the array or before load).
    std::string get_file_name(int index) const;
    c_m3d_object* get_object(int index) const;
    int release(int force);

    int get_count() const { return m_count; }
    const char* get_path() const { return m_path.c_str(); }

protected:
    // The derived class puts the objects it made here.
    void set_object(int index, c_m3d_object* object);
    // Empties the slot without deleting its object, which the caller then owns (a derived
    // class deletes the objects it made as what they are).
    c_m3d_object* take_object(int index);

private:
    bool check_index(int index) const;

    int m_count = 0;
    QNVString m_path;
    std::vector<QNVString> m_file_names;
    c_m3d_object** m_objects = nullptr;
};

