/*
 * Builds a list of file names from numbered ini keys and keeps one object slot beside each name.
 * load counts the keys, reads the names and leaves the new slots null; set_object then fills a
 * slot, take_object gives its object away, and release deletes what is left. Indexes start at 0
 * and keys at 1, so index 0 belongs to key number 1.
 */
#include "libs/client/engines/scene/c_m3d_object_array.h"

#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#define M3D_OBJECT_ARRAY_SOURCE "Engines/m3d_object_array"

namespace
{
const int kValueLength = 200; // characters of a value that are read

QNVString numbered_key(const char* prefix, int number)
{
    // The prefix is cut to 40 characters, so with at most 11 for the number the key fits the
    // 64-byte buffer.
    char key[64];
    std::snprintf(key, sizeof(key), "%.40s%d", prefix ? prefix : "", number);
    return QNVString(key);
}
} // namespace

c_m3d_object_array::c_m3d_object_array()
    : m_path("./")
{
    name = "c_m3d_object_array";
    set_uninitialized();
}

c_m3d_object_array::~c_m3d_object_array()
{
    release(0);
    delete[] m_objects;
}

int c_m3d_object_array::load(const char* path_prefix, const char* section, const char* key_prefix)
{
    QNVIniFile ini;
    ini.LoadFromFile("scene.ini");
    const QNVString section_name(section ? section : "");
    // Counting stops at the first gap: with numbers 1, 2 and 4 present the count is 2.
    int count = 0;
    // A key is missing when it reads as the default "!".
    while (ini.ReadString(section_name, numbered_key(key_prefix, count + 1), "!") != "!")
        ++count;
    if (count <= 0)
    {
        error_msg(" %s(%d) : error : illegal background count (%d)\n", M3D_OBJECT_ARRAY_SOURCE, __LINE__,
                  count);
        error_msg(" %s(%d) : error : getting ini file settigs\n", M3D_OBJECT_ARRAY_SOURCE, __LINE__);
        return kFailure;
    }
    std::vector<QNVString> names;
    for (int i = 1; i <= count; ++i)
    {
        QNVString value = ini.ReadString(section_name, numbered_key(key_prefix, i), "!");
        char text[kValueLength + 1];
        std::snprintf(text, sizeof(text), "%s", value.c_str());
        names.push_back(QNVString(m3d_file_name_part(text)));
    }
    // Names and slots are built in locals and taken over only once both exist, so a failed load
    // leaves the earlier list as it was.
    c_m3d_object** objects = new (std::nothrow) c_m3d_object*[static_cast<unsigned int>(count)];
    if (!objects)
    {
        error_msg(" %s(%d) : error : could not allocate %d object ptrs\n", M3D_OBJECT_ARRAY_SOURCE, __LINE__,
                  count);
        return kFailure;
    }
    // Slots must start null because set_object deletes what it finds and release tests each one.
    for (int i = 0; i < count; ++i)
        objects[i] = nullptr;
    delete[] m_objects;
    m_objects = objects;
    m_file_names.swap(names);
    m_count = count;
    state = 1;
    // set_path ignores the call until state is 1, so it has to come after that assignment.
    set_path(path_prefix);
    return 0;
}

int c_m3d_object_array::set_path(const char* path_prefix)
{
    if (is_initialized())
        m_path = path_prefix ? path_prefix : "./";
    return 0;
}

bool c_m3d_object_array::check_index(int index) const
{
    if (!is_initialized())
        return false;
    if (index < 0 || index >= m_count)
    {
        error_msg(" %s(%d) : error : illegal object index %d [0..%d]\n", M3D_OBJECT_ARRAY_SOURCE, __LINE__,
                  index, m_count);
        return false;
    }
    return true;
}

std::string c_m3d_object_array::get_file_name(int index) const
{
    const size_t kMaxLength = 511; // longer paths are cut, as the game has always done
    if (!check_index(index))
        return std::string();
    // The parts are joined without a separator, so the prefix has to end in one, as "./" does.
    std::string full = std::string(m_path.c_str()) + m_file_names[static_cast<size_t>(index)].c_str();
    if (full.size() > kMaxLength)
        full.resize(kMaxLength);
    return full;
}

c_m3d_object* c_m3d_object_array::get_object(int index) const
{
    return check_index(index) ? m_objects[index] : nullptr;
}

void c_m3d_object_array::set_object(int index, c_m3d_object* object)
{
    if (!check_index(index))
        return;
    // The old object goes first, so object must not be the one already in the slot. With a refused
    // index the caller keeps ownership.
    delete m_objects[index];
    m_objects[index] = object;
}

c_m3d_object* c_m3d_object_array::take_object(int index)
{
    // Unlike check_index, this test logs nothing and does not ask for state.
    if (!m_objects || index < 0 || index >= m_count)
        return nullptr;
    c_m3d_object* object = m_objects[index];
    m_objects[index] = nullptr;
    return object;
}

int c_m3d_object_array::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_objects && m_count != 0)
    {
        debug_msg("Releasing %d objects\n", m_count);
        for (int i = 0; i < m_count; ++i)
        {
            if (m_objects[i])
            {
                m_objects[i]->release(0);
                delete m_objects[i];
            }
        }
        delete[] m_objects;
        m_objects = nullptr;
        m_count = 0;
        m_file_names.clear();
    }
    set_uninitialized();
    return 1;
}
