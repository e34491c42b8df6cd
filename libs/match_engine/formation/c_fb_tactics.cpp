/*
 * Reads the list of formations from an ini file, builds one counted object per line and hands them
 * out by index. load() comes first, then fit_to_field() turns the points of the loaded formations
 * into pitch coordinates, and get() serves them until release(). A new load brings back points in
 * file coordinates and so needs another fit.
 */
#include "libs/match_engine/formation/c_fb_tactics.h"

#include "libs/match_engine/objects/fb_data_source.h"

#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/text/QNVStringParser.h"

#include <new>

namespace
{
const char* const kSection = "OPSTELLINGEN";
} // namespace

c_fb_tactics::c_fb_tactics()
{
    debug.name = "c_fb_tactics";
}

c_fb_tactics::~c_fb_tactics()
{
    ReleaseCAppRCVector(m_tactics);
}

int c_fb_tactics::load(const fb_data_source& source)
{
    const QNVString path = QNVString(fb_data_folder()) + "opstel.ini";
    QNVIniFile ini;
    if (!ini.Load(path, source.pack, source.base_folder))
    {
        debug.error_msg(" %s(%d) : error : loading <%s> failed\n", __FILE__, __LINE__, path.c_str());
        return kFailure;
    }
    const int count = ini.ReadInt(kSection, "COUNT", 0);
    if (count < 1)
    {
        debug.error_msg(" %s(%d) : error : incorrect opstellingen count %d (expected >0)\n", __FILE__,
                        __LINE__, count);
        return kFailure;
    }
    // The old list is given up only once the new file has a usable count. From here on a failing
    // line ends the load and leaves the formations read before it in the list.
    ReleaseCAppRCVector(m_tactics);
    for (int line = 0; line < count; ++line)
    {
        QNVStringParser fields(ini.ReadString(kSection, QNVString::FromInt(line), ""), ',');
        if (fields.FieldCount() < 3)
        {
            debug.error_msg(" %s(%d) : illegal argcount %d, at line %d\n", __FILE__, __LINE__,
                            fields.FieldCount(), line);
            return kFailure;
        }
        // The object's index is the list size before it is added, so it matches the index that
        // get() takes.
        CAppRCPtr<c_fb_tactic> tactic(
            new (std::nothrow) c_fb_tactic(fields.Field(0).Trim(), static_cast<int>(m_tactics.size())));
        if (!tactic)
        {
            debug.error_msg(" %s(%d) : error : illegal NULL ptr for c_fb_tactic_ptr\n", __FILE__, __LINE__);
            return kFailure;
        }
        const QNVString table1 = fields.Field(1).Trim();
        const QNVString table0 = fields.Field(2).Trim();
        if (tactic->load_table(source, table1, 1) != 0)
        {
            debug.error_msg(" %s(%d) : error : loading <%s%s>\n", __FILE__, __LINE__, fb_data_folder(),
                            table1.c_str());
            return kFailure;
        }
        if (tactic->load_table(source, table0, 0) != 0)
        {
            debug.error_msg(" %s(%d) : error : loading <%s%s>\n", __FILE__, __LINE__, fb_data_folder(),
                            table0.c_str());
            return kFailure;
        }
        m_tactics.push_back(tactic);
    }
    debug.state = 1;
    return 0;
}

void c_fb_tactics::fit_to_field(float width, float negative_length, float min_x, float max_y)
{
    for (std::size_t i = 0; i < m_tactics.size(); ++i)
        m_tactics[i]->fit_to_field(width, negative_length, min_x, max_y);
}

CAppRCPtr<c_fb_tactic> c_fb_tactics::get(int index) const
{
    // An index outside the list gives an empty pointer, so callers must test the result before
    // using it.
    if (index < 0 || index >= count())
        return CAppRCPtr<c_fb_tactic>();
    return m_tactics[static_cast<std::size_t>(index)];
}

void c_fb_tactics::release(bool force)
{
    // With force, a list whose load stopped half-way is given up as well.
    if (!debug.is_initialized() && !force)
        return;
    debug.debug_msg("Releasing %d Tactics\n", count());
    ReleaseCAppRCVector(m_tactics);
    debug.set_uninitialized();
}
