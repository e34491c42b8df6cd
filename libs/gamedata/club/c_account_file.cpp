// The club record's account file (".sac"), the blocked names and the saved-account list.
#include "libs/gamedata/club/c_account_data.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <memory>

namespace
{

// Stored as the first integer of each account file, so read_sac has to take one integer off the
// stream before the fields.
const int kSacFormat = 1;

// The result ends in a backslash so that callers can append a file name directly. Both branches
// must themselves end in one, because the subfolder is joined on without a separator.
QNVString AccountFolder(const QNVString& aProgramFolder)
{
    const QNVString folder = aProgramFolder.IsEmpty() ? QNVPathDirectory(QNVModuleFileName())
                                                      : QNVAddTrailingBackslash(aProgramFolder);
    return folder + "Data\\Accounts\\";
}

} // namespace

// ---- blocked names ----

c_blocked_list::c_blocked_list()
{
    SetSorted(true);
    SetCaseInsensitive(true);
}

// The position from Find is dropped here; remove is the one that needs it.
bool c_blocked_list::contains(const QNVString& name) const
{
    int position = 0;
    return Find(name, position);
}

// A name already listed, in whatever case, is left as it stands and still gives true, so the
// result does not tell whether the list grew.
bool c_blocked_list::add(const QNVString& name)
{
    if (!contains(name))
        Add(name);
    return true;
}

void c_blocked_list::remove(const QNVString& name)
{
    int position = 0;
    if (Find(name, position))
        Delete(position);
}

bool c_blocked_list::write(QNVStream* stream) const
{
    if (!stream || !stream->WriteInt(Count()))
        return false;
    for (int i = 0; i < Count(); ++i)
    {
        if (!stream->WriteString(Key(i)))
            return false;
    }
    return true;
}

// The list is emptied before the stream is checked, so a null stream leaves it empty and a failure
// partway leaves the names read so far.
bool c_blocked_list::read(QNVStream* stream)
{
    Clear();
    int count = 0;
    if (!stream || !stream->ReadInt(count))
        return false;
    // Every name takes at least its 4-byte length.
    const int remaining = stream->Size() - stream->Position();
    // With 20 bytes left, at most 5 names can follow, so a count of 6 is refused before the loop
    // starts. Dividing the remainder, rather than multiplying the count, keeps a huge count from
    // overflowing.
    if (count < 0 || count > remaining / 4)
        return false;
    for (int i = 0; i < count; ++i)
    {
        QNVString name;
        if (!stream->ReadString(name))
            return false;
        // Going through add drops repeated names, so the list can end up shorter than the stored
        // count.
        add(name);
    }
    return true;
}

// ---- the account file ----

bool c_account_data::write_sac(QNVStream* stream) const
{
    // The password is not kept on disk: the login screens put the typed one in its place
    // after every load.
    return stream && stream->WriteInt(kSacFormat) && stream->WriteByte(file_flag) &&
           stream->WriteString(account_name) && stream->WriteString(email) &&
           stream->WriteString(QNVString()) && stream->WriteString(world_name) &&
           stream->WriteByte(lobby_status_flag) && blocked.write(stream);
}

// The order must match write_sac field by field. The password slot is read although it is written
// empty; skipping it would shift world_name into its place. Reading stops at the first failure,
// with the earlier fields already overwritten.
bool c_account_data::read_sac(QNVStream* stream)
{
    int format = 0;
    return stream && stream->ReadInt(format) && stream->ReadByte(file_flag) &&
           stream->ReadString(account_name) && stream->ReadString(email) && stream->ReadString(password) &&
           stream->ReadString(world_name) && stream->ReadByte(lobby_status_flag) && blocked.read(stream);
}

// Expects the plain layout of write_sac, since these bytes do not pass through QNVXORFileStream as
// a file's do.
bool c_account_data::read_sac_buffer(const void* bytes, int length)
{
    if (!bytes || length < 0)
        return false;
    QNVMemoryStream stream;
    if (length > 0 && !stream.Write(bytes, length))
        return false;
    // Writing leaves the position behind the last byte, so the stream is rewound before reading.
    stream.Seek(0);
    return read_sac(&stream);
}

bool c_account_data::load_sac_file(const QNVString& path)
{
    QNVXORFileStream file;
    if (!file.OpenRead(path))
        return false;
    const bool read = read_sac(&file);
    file.Close();
    return read;
}

bool c_account_data::save_sac_file(const QNVString& path) const
{
    QNVXORFileStream file;
    if (!file.OpenWrite(path))
        return false;
    const bool written = write_sac(&file);
    file.Close();
    return written;
}

// The file name is the lower-cased account name in hex, byte by byte: "Ab" becomes "ab" and then
// 6162.sac. Characters that a file name cannot hold therefore never reach the path, and names
// differing only in case share one file. On failure out_path is untouched.
bool c_account_data::path_for_account(const QNVString& name, QNVString* out_path) const
{
    if (!out_path || name.IsEmpty())
        return false;
    QNVString path = AccountFolder(m_program_folder);
    const QNVString lower = name.ToLower();
    // Without the cast, bytes above 127 would turn negative where char is signed.
    for (int i = 0; i < lower.Length(); ++i)
        path += QNVString::FromByteHex(static_cast<unsigned char>(lower[i]));
    path += ".sac";
    *out_path = path;
    return true;
}

// The reset comes before anything can fail, even for an empty name. The path is built afterwards
// from m_program_folder, so reset must leave that folder alone.
bool c_account_data::load_account(const QNVString& name)
{
    reset();
    QNVString path;
    return path_for_account(name, &path) && load_sac_file(path);
}

// An empty name returns false without a log entry; a folder or write failure is logged.
bool c_account_data::save_account(const QNVString& name) const
{
    QNVString path;
    if (!path_for_account(name, &path))
        return false;
    // A fresh install has no accounts folder yet.
    if (QNVCreateFolders(QNVPathDirectory(path)) && save_sac_file(path))
        return true;
    xni_error_msg("ERROR - save_account(c_account_data)(Unable to write account file %s)\n", path.c_str());
    return false;
}

// ---- saved accounts by world ----

c_saved_account_list::c_saved_account_list()
{
    SetSorted(true);
    SetCaseInsensitive(true);
}

c_saved_account_list::~c_saved_account_list()
{
    // The base destructor can no longer reach this class's Clear, so the groups are freed here.
    Clear();
}

void c_saved_account_list::Clear()
{
    for (int i = 0; i < Count(); ++i)
        delete static_cast<QNVStringList*>(Value(i));
    QNVStringList::Clear();
}

void c_saved_account_list::Delete(int index)
{
    // The group is freed first, while the index still leads to it.
    delete static_cast<QNVStringList*>(Value(index));
    QNVStringList::Delete(index);
}

void c_saved_account_list::scan(const QNVString& program_folder)
{
    const QNVString folder = AccountFolder(program_folder);
    QNVStringList paths;
    QNVListFiles(QNVStripTrailingBackslashes(folder), paths, "*.*");
    Clear();
    std::unique_ptr<c_account_data> scratch(new c_account_data());
    for (int i = 0; i < paths.Count(); ++i)
    {
        const QNVString path = paths.Key(i);
        const int found = path.Find(".sac");
        // Accepts the extension at the very end only: "a.sac" has length 5 and a match at 1, and 1
        // + 4 = 5, while "a.sac.bak" has length 9 and is skipped.
        if (path.Length() <= 4 || found < 0 || found + 4 != path.Length())
            continue;
        scratch->reset();
        if (!scratch->load_sac_file(path))
            continue;
        QNVStringList* group = find_group(scratch->world_name);
        if (!group)
        {
            group = new QNVStringList();
            // From here on the list owns the group and frees it in Clear or Delete.
            AddWithValue(scratch->world_name, group);
        }
        // The readable name comes from the file's contents, as the file name holds only hex.
        group->Add(scratch->account_name);
    }
}

// The group stays owned by this list, so the pointer is dead after Clear, Delete or another scan.
QNVStringList* c_saved_account_list::find_group(const QNVString& world) const
{
    int position = 0;
    return Find(world, position) ? static_cast<QNVStringList*>(Value(position)) : nullptr;
}

int c_saved_account_list::count_group(const QNVString& world) const
{
    const QNVStringList* group = find_group(world);
    return group ? group->Count() : 0;
}
