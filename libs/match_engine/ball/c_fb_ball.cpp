/*
 * Keeps the ball's course as timelines of commands, position segments, owners, sounds and effect
 * states. The add_command methods write commands at a start time, while attach_to_player and
 * write_owner shape the position and owner records; queries read the record valid at a given time.
 * Because commands can arrive late or be withdrawn, much of the code deletes from a time on, keeps
 * copies of what must survive and writes them back, so that both clients end up with matching
 * records. init has to succeed first, and on_start then places the ball.
 */
#include "libs/match_engine/ball/c_fb_ball.h"

#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/sound/fb_sound_output.h"
#include "libs/match_engine/sound/match_sound_files.h"

#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const int kMissing = 5002;
const float kSoundSpan = 1000.0f;

// Owner and effect records are instants that stay valid until the next record; one at -1
// lasts until 999.
kf_int_state_t* make_instant(float t, int value)
{
    kf_int_state_t* record = new kf_int_state_t(value);
    record->start = t;
    record->end = t == -1.0f ? 999.0f : t;
    return record;
}

// The command of the timeline valid at t when it starts exactly at t with that number.
template <class T>
const T* command_starting_at(c_game_var& commands, float t, int number)
{
    // The start is compared exactly, so only the very float the record was written with finds it.
    // A command that began earlier and is still valid at t gives null. T has to be the record type
    // that belongs to number, as the cast is unchecked.
    const kf_base_t* record = commands.get_keyframe_at(t);
    if (!record || record->start != t)
        return nullptr;
    const kf_ball_cmd_base_t* command = static_cast<const kf_ball_cmd_base_t*>(record);
    return command->command == number ? static_cast<const T*>(command) : nullptr;
}

template <class T>
kf_ball_cmd_base_t* copy_as(const kf_ball_cmd_base_t& command)
{
    // The copy belongs to no timeline yet, so its holds and released values start afresh. The
    // executed mark is copied as it is: a caller that wants the command to run again has to clear
    // it, as drop_blend_at does.
    T* copy = new T(static_cast<const T&>(command));
    copy->holds = 0;
    copy->released = false;
    return copy;
}

// A new record holding what the command holds, of its own kind.
kf_ball_cmd_base_t* copy_ball_command(const kf_ball_cmd_base_t& command)
{
    // The command number tells the real type of the record. Copying each one through the base type
    // would lose the fields of the derived record, such as a launch's velocity or a blend's end
    // points.
    switch (command.command)
    {
        case FB_BALL_CMD_SET_POSITION: return copy_as<kf_ball_cmd_set_position_t>(command);
        case FB_BALL_CMD_LAUNCH: return copy_as<kf_ball_cmd_launch_t>(command);
        case FB_BALL_CMD_SET_PLAYER: return copy_as<kf_ball_cmd_set_player_t>(command);
        case FB_BALL_CMD_BLEND: return copy_as<kf_ball_cmd_set_blend_t>(command);
        default: return copy_as<kf_ball_cmd_base_t>(command);
    }
}
} // namespace

c_fb_ball::c_fb_ball()
    : m_spare(0.0f)
    , m_last_sound_time(0.0f)
    , m_last_command_time(0.0f)
    , m_view(nullptr)
    , m_match(nullptr)
    , m_sound(nullptr)
{
    debug.name = "c_fb_ball";
    for (int& sample : m_samples)
        sample = -1;
}

c_fb_ball::~c_fb_ball()
{
}

int c_fb_ball::load_settings()
{
    const QNVString path = QNVString(fb_data_folder()) + "FieldDb.ini";
    QNVIniFile ini;
    // Needs m_match, so init stores the match before it calls this. The values go into the match
    // context, and settings() reads them back from there.
    const fb_data_source& source = m_match->data_source();
    if (!ini.Load(path, source.pack, source.base_folder))
    {
        debug.error_msg(" %s(%d) : error : could not load inifile <%s>\n", __FILE__, __LINE__, path.c_str());
        return kFailure;
    }
    m_match->context().ball_config.apply(ini);
    return 0;
}

const fb_ball_settings& c_fb_ball::settings() const
{
    return m_match->context().ball_config;
}

int c_fb_ball::init(fb_ball_match* match, fb_ball_view* view)
{
    m_match = match;
    m_view = view;
    m_spare = 0.0f;
    // A missing match or settings file gives kMissing, while a timeline that cannot be set up
    // gives kFailure further down.
    if (!m_match || load_settings() != 0)
    {
        debug.error_msg(" %s(%d) : error : could not load inifile\n", __FILE__, __LINE__);
        return kMissing;
    }
    struct timeline
    {
        c_game_var& var;
        const char* name;
        int type;
        int keep;
        const char* member;
    };
    const timeline timelines[] = {
        {m_kfv_position, "ball_position", KF_TYPE_BALL_POSITION, 1, "kfv_position"},
        {m_kfv_command, "ball_command", KF_TYPE_BALL_COMMAND, 0, "m_kfv_command"},
        {m_kfv_sound, "ball_sound", KF_TYPE_INT_STATE, 0, "m_kfv_sound"},
        {m_kfv_player_guid, "ball_owner", KF_TYPE_INT_STATE, 1, "m_kfv_player_guid"},
        {m_kfv_effect_state, "effect state", KF_TYPE_INT_STATE, 1, "m_kfv_effect_state"},
    };
    for (const timeline& entry : timelines)
    {
        if (entry.var.init(m_match->context(), 0, entry.name, entry.type, entry.keep) != 0)
        {
            debug.error_msg(" %s(%d) : error : could not intialize %s\n", __FILE__, __LINE__, entry.member);
            return kFailure;
        }
    }
    m_sound = m_match->sound();
    for (int& sample : m_samples)
        sample = -1;
    std::string texture;
    if (m_view && m_match->find_ball_texture(texture))
        m_view->set_texture(texture.c_str());
    // Set last, so that an init which fails on the way does not mark the ball as ready.
    debug.state = 1;
    return 0;
}

void c_fb_ball::clear_timelines()
{
    // The undo data concerns writes to the position and owner timelines, so it is emptied together
    // with them.
    m_write_undo.clear();
    m_kfv_position.clear();
    m_kfv_command.clear();
    m_kfv_sound.clear();
    m_kfv_player_guid.clear();
    m_kfv_effect_state.clear();
}

void c_fb_ball::release()
{
    // The match, the view and the sound output are only let go here, not deleted; the records in
    // the timelines are cleared.
    m_match = nullptr;
    m_view = nullptr;
    clear_timelines();
    for (int& sample : m_samples)
        sample = -1;
    m_sound = nullptr;
    debug.set_uninitialized();
}

int c_fb_ball::on_start(float t)
{
    if (!is_initialized())
        return 0;
    // The ball starts at the centre, raised by its radius so that it rests on the ground, and
    // belongs to nobody. settings() reads through the match, which is why the check for
    // initialisation comes before it.
    set_position_segment(t, NiPoint3(0.0f, 0.0f, settings().radius), 2);
    attach_to_player(t, FB_BALL_FREE, 2.0f);
    m_kfv_command.clear();
    m_kfv_sound.clear();
    m_last_sound_time = 0.0f;
    m_last_command_time = 0.0f;
    m_spare = 0.0f;
    if (m_view)
    {
        m_view->set_visible(true);
        m_view->set_decal_visible(true);
    }
    if (m_sound)
    {
        // A sound for which the table has no file keeps the -1 from init, the same value
        // sample_index returns for a number out of range.
        for (const fb_ball_sound_file& sample : kBallSoundFiles)
            m_samples[sample.sound] = m_sound->add_sample(sample.file);
    }
    return 0;
}

// The initialised state survives a stop: the records and the visibility go, but match, view and
// settings stay, so on_start can follow without another init.
int c_fb_ball::on_stop(float)
{
    m_spare = 0.0f;
    if (m_view)
    {
        m_view->set_decal_visible(false);
        m_view->set_visible(false);
    }
    clear_timelines();
    return 0;
}

int c_fb_ball::sample_index(int sound) const
{
    if (sound < 0 || sound >= FB_BALL_SOUND_TABLE)
        return -1;
    return m_samples[sound];
}

kf_ball_nipoint3_base_t* c_fb_ball::segment_at(float t)
{
    return static_cast<kf_ball_nipoint3_base_t*>(m_kfv_position.get_keyframe_at(t));
}

// For callers that need a usable starting point: without a segment it logs and gives the centre at
// the height of the radius, where get_position_at quietly gives the origin. It does not test
// is_initialized itself, and the fallback reads settings(), so the match must be set.
NiPoint3 c_fb_ball::position_or_centre(float t)
{
    const kf_ball_nipoint3_base_t* segment = segment_at(t);
    if (segment)
        return segment->position_at(t);
    debug.error_msg(" %s(%d) : error : no previous key frame found\n", __FILE__, __LINE__);
    return NiPoint3(0.0f, 0.0f, settings().radius);
}

NiPoint3 c_fb_ball::get_position_at(float t)
{
    const kf_ball_nipoint3_base_t* segment = is_initialized() ? segment_at(t) : nullptr;
    return segment ? segment->position_at(t) : NiPoint3(0.0f, 0.0f, 0.0f);
}

void c_fb_ball::run_holder_commands_due_by(float t)
{
    // A held ball takes its place from its holder, so his commands up to t have to be run before
    // that place is asked for. For a ball that is not held there is nothing to do.
    const kf_ball_nipoint3_base_t* segment = is_initialized() ? segment_at(t) : nullptr;
    if (!segment || segment->kind != KF_BALL_HELD)
        return;
    if (const fb_ball_holder* holder = static_cast<const kf_ball_from_player_nipoint3_t*>(segment)->player)
        holder->run_commands_and_stand_due_by(t);
}

NiPoint3 c_fb_ball::get_velocity_at(float t)
{
    const kf_ball_nipoint3_base_t* segment = is_initialized() ? segment_at(t) : nullptr;
    return segment ? segment->velocity_at(t) : NiPoint3(0.0f, 0.0f, 0.0f);
}

int c_fb_ball::get_owner_at(float t)
{
    float start;
    float end;
    return get_owner_span_at(t, start, end);
}

// start and end are the record's own span, not the time until the next owner. An owner written as
// an instant at 12.0 gives 12.0 for both, although he keeps the ball until the next record.
// Without a record both are t and the ball counts as free.
int c_fb_ball::get_owner_span_at(float t, float& start, float& end)
{
    const kf_int_state_t* record =
        is_initialized() ? static_cast<const kf_int_state_t*>(m_kfv_player_guid.get_keyframe_at(t)) : nullptr;
    if (!record)
    {
        start = t;
        end = t;
        return FB_BALL_FREE;
    }
    start = record->start;
    end = record->end;
    return record->value;
}

bool c_fb_ball::held_by_within(int player_id, float from, float until) const
{
    if (!is_initialized() || player_id < 0)
        return false;
    // With A from 10 and B from 12, the span 12 to 13 finds only B, because A's next record starts
    // at 12, which is not after from. The span 11 to 12 finds both, since until itself is
    // included.
    for (int i = 0; i < m_kfv_player_guid.count(); ++i)
    {
        const kf_base_t* record = m_kfv_player_guid.get(i);
        const kf_base_t* next = i + 1 < m_kfv_player_guid.count() ? m_kfv_player_guid.get(i + 1) : nullptr;
        // Each owner holds from his record's start to the next record's.
        const bool overlaps = record->start <= until && (!next || next->start > from);
        if (overlaps && static_cast<const kf_int_state_t*>(record)->value == player_id)
            return true;
    }
    return false;
}

int c_fb_ball::get_last_owner_before(float t) const
{
    if (!is_initialized())
        return FB_BALL_FREE;
    // Newest first, so the first hit is the latest owner. Negative values stand for no player and
    // are passed over, and a record that starts exactly at t does not count.
    for (int i = m_kfv_player_guid.count() - 1; i >= 0; --i)
    {
        const kf_int_state_t* record = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        if (record->start < t && record->value >= 0)
            return record->value;
    }
    return FB_BALL_FREE;
}

int c_fb_ball::get_last_kicker_before(float t) const
{
    if (!is_initialized())
        return -1;
    // Walks back from the newest record, even one later than t, through an unbroken chain of
    // flights. The first segment of another kind ends the search with -1, since the link to a kick
    // is broken there. Flights with a negative launcher are stepped over to reach the one that
    // carries the kicker.
    for (int i = m_kfv_position.count() - 1; i >= 0; --i)
    {
        const kf_base_t* record = m_kfv_position.get(i);
        if (record->kind != KF_BALL_FLIGHT)
            return -1;
        const int launcher = static_cast<const kf_ball_nipoint3_t*>(record)->launcher_id;
        if (record->start < t && launcher >= 0)
            return launcher;
    }
    return -1;
}

float c_fb_ball::get_last_kick_time_before(float t) const
{
    if (!is_initialized())
        return -1.0f;
    // The same walk as in get_last_kicker_before, so both speak of the same kick; -1 means there
    // is none.
    for (int i = m_kfv_position.count() - 1; i >= 0; --i)
    {
        const kf_base_t* record = m_kfv_position.get(i);
        if (record->kind != KF_BALL_FLIGHT)
            return -1.0f;
        if (record->start < t && static_cast<const kf_ball_nipoint3_t*>(record)->launcher_id >= 0)
            return record->start;
    }
    return -1.0f;
}

float c_fb_ball::get_launch_time_before(int launcher_id, float t) const
{
    if (!is_initialized())
        return -1.0f;
    // Searches the commands rather than the position segments, so a launch counts even if it has
    // not run yet, and a player who has since taken the ball does not end the search.
    for (int i = m_kfv_command.count() - 1; i >= 0; --i)
    {
        const auto* c = static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i));
        if (c->start < t && c->command == FB_BALL_CMD_LAUNCH &&
            static_cast<const kf_ball_cmd_launch_t*>(c)->launcher_id == launcher_id)
            return c->start;
    }
    return -1.0f;
}

int c_fb_ball::add_command_record(kf_ball_cmd_base_t* command)
{
    // A command written after a later one (an owner decided ahead for the keeper's reach, then
    // the kick's launch before it) ends where that one starts, as when written in time order;
    // else it would push the later one's start past its own span.
    kf_base_t* next = m_kfv_command.get_next_after(command->start);
    if (next && next->start < command->end)
        command->end = next->start;
    const int result = m_kfv_command.add_keyframe(command);
    if (result == 0 && next && next->executed)
    {
        // The later ones ran here before it came: they run again after it, in start order,
        // as on the client that had it first.
        for (int i = 0; i < m_kfv_command.count(); ++i)
            if (m_kfv_command.get(i)->start > command->start)
                m_kfv_command.get(i)->executed = 0;
        // One float step below the new start, so that a test for commands later than this time
        // takes in the new one as well.
        m_last_command_time = std::nextafter(command->start, -1.0e30f);
    }
    return result;
}

int c_fb_ball::add_command_set_position(float t, const NiPoint3& position)
{
    const kf_ball_cmd_set_position_t* same =
        command_starting_at<kf_ball_cmd_set_position_t>(m_kfv_command, t, FB_BALL_CMD_SET_POSITION);
    // A second call with the same time and position writes nothing; one with another position goes
    // on and adds its record.
    if (same && same->position == position)
    {
        debug.error_msg(
            " %s(%d) : error : add_command_set_position called twice with EXCACT same paramters!\n", __FILE__,
            __LINE__);
        return 0;
    }
    kf_ball_cmd_set_position_t* command = new kf_ball_cmd_set_position_t();
    command->set_time(t);
    command->position = position;
    if (add_command_record(command) != 0)
    {
        delete command;
        debug.error_msg(" %s(%d) : error : could not add command set position\n", __FILE__, __LINE__);
    }
    return 0;
}

int c_fb_ball::add_command_launch_from(float t, int launcher_id, const NiPoint3& start_position,
                                       const NiPoint3& start_velocity, float hold_time,
                                       const NiPoint3& effect, int sound, bool, float command_start)
{
    // A launch is never sent: both clients write it from the commands that cause it.
    const kf_ball_cmd_launch_t* same =
        command_starting_at<kf_ball_cmd_launch_t>(m_kfv_command, t, FB_BALL_CMD_LAUNCH);
    if (same && same->start_position == start_position && same->start_velocity == start_velocity &&
        same->effect == effect)
    {
        debug.error_msg(
            " %s(%d) : error : add_command_launch_from called twice with EXCACT same paramters!\n", __FILE__,
            __LINE__);
        return 0;
    }
    // The owner records are written now, not when the launch runs, and only after the duplicate
    // check, so a repeated call does not touch them. They carry the same t as the launch, which is
    // how drop_owners_of_cancelled_launch and drop_launch_owners match them to it later.
    hold_kicked(t, hold_time);
    kf_ball_cmd_launch_t* command = new kf_ball_cmd_launch_t();
    command->set_time(t);
    command->start_position = start_position;
    command->start_velocity = start_velocity;
    command->effect = effect;
    command->launcher_id = launcher_id;
    // Ties the launch to the start of the command that caused it. drop_launches_without_command
    // asks whether the player still has a command at that time; a negative value exempts the
    // launch from that check.
    command->command_start = command_start;
    if (add_command_record(command) != 0)
    {
        delete command;
        debug.error_msg(" %s(%d) : error : could not add command launch from \n", __FILE__, __LINE__);
    }
    return add_sound(t, sound);
}

void c_fb_ball::drop_launches_without_command(int launcher_id, const std::function<bool(float)>& has_command_at)
{
    if (!is_initialized())
        return;
    const auto orphan = [&](const kf_base_t* k)
    {
        const auto* c = static_cast<const kf_ball_cmd_base_t*>(k);
        if (c->command != FB_BALL_CMD_LAUNCH || c->executed)
            return false;
        const auto* launch = static_cast<const kf_ball_cmd_launch_t*>(c);
        return launch->launcher_id == launcher_id && launch->command_start >= 0.0f &&
               !has_command_at(launch->command_start);
    };
    // Only the first orphan has to be located: everything from its start on is deleted, and the
    // filter on the copies leaves out any later orphans in the same pass.
    int first = -1;
    for (int i = 0; i < m_kfv_command.count() && first < 0; ++i)
        if (orphan(m_kfv_command.get(i)))
            first = i;
    if (first < 0)
        return;
    // Deleted with what follows it; the others after it are written again, in start order.
    const float from = std::nextafter(m_kfv_command.get(first)->start, -1.0e30f);
    // Copied before delete_from removes the originals. The copies keep their executed marks and go
    // back through add_keyframe directly, so putting them back does not by itself make commands
    // run again.
    std::vector<kf_ball_cmd_base_t*> kept;
    for (int i = m_kfv_command.first_deleted_from(from); i < m_kfv_command.count(); ++i)
        if (!orphan(m_kfv_command.get(i)))
            kept.push_back(copy_ball_command(*static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i))));
    m_kfv_command.delete_from(from);
    // Called before the kept commands return, while the last command in the timeline is still the
    // one that stood before the deleted launch.
    extend_last_command();
    for (kf_ball_cmd_base_t* command : kept)
        if (m_kfv_command.add_keyframe(command) != 0)
            delete command;
}

void c_fb_ball::drop_blend_at(float t)
{
    if (!is_initialized() || !command_starting_at<kf_ball_cmd_set_blend_t>(m_kfv_command, t, FB_BALL_CMD_BLEND))
        return;
    const float from = std::nextafter(t, -1.0e30f);
    // Takes back what was written to the position and owner timelines from the blend on. The
    // commands behind the blend are therefore copied with executed cleared, so that they write
    // their share again without it.
    m_write_undo.restore(m_kfv_position, m_kfv_player_guid, from);
    std::vector<kf_ball_cmd_base_t*> kept;
    for (int i = m_kfv_command.first_deleted_from(from); i < m_kfv_command.count(); ++i)
    {
        const auto* c = static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i));
        if (c->start == t && c->command == FB_BALL_CMD_BLEND)
            continue;
        kf_ball_cmd_base_t* copy = copy_ball_command(*c);
        copy->executed = 0;
        kept.push_back(copy);
    }
    m_kfv_command.delete_from(from);
    // The command the blend cut short runs on to its own end or the next command, as on a
    // client that never had the blend.
    extend_last_command();
    // extend_last_command passes over a command whose end equals its start. Such a one at 11, with
    // its own end at 14 and the next kept command at 13, is stretched here to 13.
    if (!kept.empty() && m_kfv_command.count() > 0)
    {
        kf_base_t* before = m_kfv_command.get(m_kfv_command.count() - 1);
        const float until = kept.front()->start;
        if (before->end < until)
            before->end = std::min(until, static_cast<kf_ball_cmd_base_t*>(before)->own_end());
    }
    for (kf_ball_cmd_base_t* command : kept)
        if (m_kfv_command.add_keyframe(command) != 0)
            delete command;
    // Moved back only. If it is earlier already it stays, so that commands still waiting from
    // before the blend are not passed over.
    if (m_last_command_time > from)
        m_last_command_time = from;
}

void c_fb_ball::extend_last_command()
{
    // The command left last runs to its own end again, as on a client that never had the
    // deleted ones that cut it short.
    if (m_kfv_command.count() > 0)
    {
        kf_ball_cmd_base_t* last =
            static_cast<kf_ball_cmd_base_t*>(m_kfv_command.get(m_kfv_command.count() - 1));
        if (last->start < last->end && last->end < last->own_end())
            last->end = last->own_end();
    }
}

// With t at 20 and a hold of 0.1 the ball is kicked at 20 and free from 20.1. The earlier record
// has to be written first, because attach_to_player deletes the owner records from its time on.
// Without a hold, no owner record is written here.
void c_fb_ball::hold_kicked(float t, float hold_time)
{
    if (hold_time > 0.0f)
    {
        attach_to_player(t, FB_BALL_KICKED, 2.0f);
        attach_to_player(t + hold_time, FB_BALL_FREE, 2.0f);
    }
}

int c_fb_ball::set_owner(float t, int player_id, bool send)
{
    if (!is_initialized())
        return 0;
    // Only one client may announce a change: for a free ball the one that controls team 0, for a
    // held ball the one whose player has it at t. A request to send from the other client is
    // dropped, while one with send false is written here in any case and not sent.
    const int owner = get_owner_at(t);
    const bool decides = (owner == FB_BALL_FREE && m_match->local_controls_team0()) ||
                         (owner >= 0 && m_match->is_local_team_player(owner));
    if (decides)
        return add_command_set_player(t, player_id, send);
    if (send)
        return 0; // not this client's decision
    return add_command_set_player(t, player_id, false);
}

int c_fb_ball::add_command_set_player(float t, int player_id, bool send)
{
    const kf_ball_cmd_set_player_t* same =
        command_starting_at<kf_ball_cmd_set_player_t>(m_kfv_command, t, FB_BALL_CMD_SET_PLAYER);
    if (same && same->player_id == player_id)
    {
        debug.error_msg("(%d) ERROR : add_command_set_player called twice with EXCACT same "
                        "paramters (%5.2f sec, pid=%d)!\n",
                        __LINE__, t, player_id);
        return 0;
    }
    // Comes after the duplicate check, so repeating the same decision for the same time sends
    // nothing more.
    if (send && m_match)
        m_match->send_ball_owner(player_id, t);
    kf_ball_cmd_set_player_t* command = new kf_ball_cmd_set_player_t();
    command->set_time(t);
    command->player_id = player_id;
    if (add_command_record(command) != 0)
    {
        delete command;
        debug.error_msg(" %s(%d) : error : could not add command set owner\n", __FILE__, __LINE__);
    }
    return 0;
}

// True only for a command that starts exactly at t and names a player. One that sets the ball free
// has a negative id and does not count, nor does one that began earlier.
bool c_fb_ball::places_holder_at(float t)
{
    const kf_ball_cmd_set_player_t* set =
        command_starting_at<kf_ball_cmd_set_player_t>(m_kfv_command, t, FB_BALL_CMD_SET_PLAYER);
    return set && set->player_id >= 0;
}

int c_fb_ball::blend_from_current(float t, float end_time, const NiPoint3& to)
{
    // A player who took the ball before t holds it there from where it joined him: where his
    // feet are at t the other client may not know yet (his commands still travelling).
    const kf_ball_nipoint3_base_t* segment = is_initialized() ? segment_at(t) : nullptr;
    if (segment && segment->kind == KF_BALL_HELD)
        return add_command_blend(t, segment->start_point, end_time, to);
    return add_command_blend(t, position_or_centre(t), end_time, to);
}

// Works in a fixed order: find the stop that limits the blend, copy what survives, delete from t,
// put the copies back, clear the owner records of deleted launches, and add the blend last. The
// clean-up of owners relies on launch times noted before the deletion, since the commands
// themselves are gone by then.
int c_fb_ball::add_command_blend(float t, const NiPoint3& from, float end_time, const NiPoint3& to,
                                 int receiver_id, float command_start)
{
    const kf_ball_cmd_set_blend_t* same =
        command_starting_at<kf_ball_cmd_set_blend_t>(m_kfv_command, t, FB_BALL_CMD_BLEND);
    if (same && same->from == from && same->to == to)
    {
        debug.error_msg(
            "(%d) ERROR : add_command_blend called twice with EXCACT same paramters (%5.2f sec)!\n", __LINE__,
            t);
        return 0;
    }
    // A blend from before a stop (a receive that arrived late, or ran here only after the
    // stop's preparation; a keeper's catch decided before the stop of his steal) ends at it:
    // what was written to the ball for the stop's start stays and runs again after it, whether
    // this client has prepared the stop, holds its state yet to come, or only its command.
    const float cut = m_match ? m_match->cutting_state_after(t) : -1.0f;
    std::vector<kf_ball_cmd_base_t*> kept;
    if (cut >= 0.0f)
        for (int i = 0; i < m_kfv_command.count(); ++i)
            if (!(m_kfv_command.get(i)->start < cut))
                kept.push_back(copy_ball_command(*static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i))));
    // Launches the blend deletes that ran here already (it arrived late, from an earlier time):
    // the ball they set free goes with them, as on a client that never ran them.
    // Launches it deletes before they ran leave no kicked and free records behind (written
    // when the launch was): left, the ball would be nobody's from a kick that never comes,
    // and the join at the blend's end would wipe them only on a client whose frame fell
    // between that end and the kick.
    // A launch of a kick whose command started after the blend stays: in time order the kick
    // ran after the blend and wrote it then, whichever ran first here (a receive run again
    // after its player's pass, or a team-mate's shot run first in the frame).
    std::vector<float> undone_launches;
    std::vector<float> unrun_launches;
    // For a blend at 30, a launch at 30.4 from a command begun at 29.9 is deleted, while one from
    // a command begun at 30.2 is kept. With a cut at 30.3 neither is sorted here, because the loop
    // above has already copied both.
    for (int i = m_kfv_command.first_deleted_from(t); i < m_kfv_command.count(); ++i)
    {
        const auto* c = static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i));
        if (c->command != FB_BALL_CMD_LAUNCH || !(c->start > t) || (cut >= 0.0f && !(c->start < cut)))
            continue;
        if (static_cast<const kf_ball_cmd_launch_t*>(c)->command_start > t)
            kept.push_back(copy_ball_command(*c));
        else
            (c->executed ? undone_launches : unrun_launches).push_back(c->start);
    }
    m_kfv_command.delete_from(t);
    for (kf_ball_cmd_base_t* later : kept)
        if (m_kfv_command.add_keyframe(later) != 0)
            delete later;
    // For a launch that has run, the free record at its very start is removed. For one that has
    // not, drop_launch_owners removes the kicked record and the free one behind it.
    for (float launched : undone_launches)
        drop_owner_record(launched, FB_BALL_FREE);
    for (float launched : unrun_launches)
        drop_launch_owners(launched);
    kf_ball_cmd_set_blend_t* command = new kf_ball_cmd_set_blend_t();
    command->set_time(t);
    // If end_time lies before t, the end given by set_time stays. blend_end takes the full length
    // now, before add_command_record can shorten end at a following command, so the intended end
    // is still known after a cut.
    if (t <= end_time)
        command->end = end_time;
    command->blend_end = command->end;
    command->from = from;
    command->to = to;
    command->receiver_id = receiver_id;
    command->command_start = command_start;
    if (add_command_record(command) != 0)
    {
        delete command;
        debug.error_msg(" %s(%d) : error : could not add command blend from\n", __FILE__, __LINE__);
    }
    return 0;
}

void c_fb_ball::drop_blends_without_command(int receiver_id, const std::function<bool(float)>& has_command_at)
{
    if (!is_initialized())
        return;
    // The start times are gathered first because drop_blend_at rebuilds the command timeline, and
    // the records this loop points to would be deleted under it.
    std::vector<float> orphans;
    for (int i = 0; i < m_kfv_command.count(); ++i)
    {
        const auto* c = static_cast<const kf_ball_cmd_base_t*>(m_kfv_command.get(i));
        if (c->command != FB_BALL_CMD_BLEND)
            continue;
        const auto* blend = static_cast<const kf_ball_cmd_set_blend_t*>(c);
        if (blend->receiver_id == receiver_id && blend->command_start >= 0.0f &&
            !has_command_at(blend->command_start))
            orphans.push_back(blend->start);
    }
    // The latest first: each takes back what followed it.
    for (auto it = orphans.rbegin(); it != orphans.rend(); ++it)
        drop_blend_at(*it);
}

int c_fb_ball::add_sound(float t, int sound)
{
    // Lets a launch be written without a sound and leaves the sound timeline as it is.
    if (sound == FB_BALL_SOUND_NONE)
        return 0;
    kf_int_state_t* record = new kf_int_state_t(sound);
    record->start = t;
    record->end = t + kSoundSpan;
    if (m_kfv_sound.add_keyframe(record) != 0)
    {
        delete record;
        debug.error_msg(" %s(%d) : error : could not add sound command\n", __FILE__, __LINE__);
    }
    return 0;
}

int c_fb_ball::cancel_from(float t)
{
    // The order matters. The undo first brings back the position and owner records, and a blend
    // still found at t after that is cut. The owners of cancelled launches are cleared while the
    // launch commands can still be read, and only then are the commands deleted.
    // extend_last_command finally gives the command before them the length it had lost.
    m_write_undo.restore(m_kfv_position, m_kfv_player_guid, t);
    const kf_base_t* segment = m_kfv_position.get_keyframe_at(t);
    if (segment && segment->kind == KF_BALL_BLEND)
        m_kfv_position.delete_from(t);
    drop_owners_of_cancelled_launch(t);
    m_kfv_command.delete_from(t);
    extend_last_command();
    m_kfv_sound.delete_from(t);
    return 0;
}

void c_fb_ball::drop_owners_of_cancelled_launch(float t)
{
    // A launch writes its kicked and free records when it is written, not when it runs: gone
    // with it, the ball stays with whoever had it, as on a client that never wrote the launch.
    for (int i = m_kfv_command.first_deleted_from(t); i < m_kfv_command.count(); ++i)
    {
        const kf_base_t* command = m_kfv_command.get(i);
        if (static_cast<const kf_ball_cmd_base_t*>(command)->command != FB_BALL_CMD_LAUNCH)
            continue;
        for (int k = 0; k < m_kfv_player_guid.count(); ++k)
        {
            const auto* kicked = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(k));
            if (kicked->start == command->start && kicked->value == FB_BALL_KICKED)
            {
                // Removes the kicked record itself and every owner record after it, so later
                // launches leave nothing more to clear and the search can end. A launch written
                // without a hold has no kicked record and is passed over.
                m_kfv_player_guid.delete_starting_after(std::nextafter(command->start, -1.0e30f));
                return;
            }
        }
    }
}

void c_fb_ball::drop_owner_record(float t, int player_id)
{
    int found = -1;
    // Both the start and the value must match exactly, so a record of another owner at the same
    // time is not taken. If several match, the first one goes; if none does, the timeline stays
    // untouched.
    for (int i = 0; i < m_kfv_player_guid.count() && found < 0; ++i)
    {
        const auto* k = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        if (k->start == t && k->value == player_id)
            found = i;
    }
    if (found < 0)
        return;
    // Deleted with what follows it; the others are written again, in start order.
    const float from = std::nextafter(t, -1.0e30f);
    std::vector<kf_int_state_t*> later;
    for (int i = m_kfv_player_guid.first_deleted_from(from); i < m_kfv_player_guid.count(); ++i)
    {
        if (i == found)
            continue;
        auto* copy = new kf_int_state_t(*static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i)));
        // As in copy_as, the copy must not carry over the bookkeeping of the record it came from,
        // which is about to be deleted.
        copy->holds = 0;
        copy->released = false;
        later.push_back(copy);
    }
    m_kfv_player_guid.delete_from(from);
    for (kf_int_state_t* record : later)
        if (m_kfv_player_guid.add_keyframe(record) != 0)
            delete record;
}

void c_fb_ball::drop_launch_owners(float launched)
{
    for (int i = 0; i < m_kfv_player_guid.count(); ++i)
    {
        const auto* kicked = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        // A launch writes its kicked record as an instant, while keep_from_players can write one
        // with a length. The test of the end tells the two apart, so a ball kept from the players
        // stays so.
        if (kicked->start != launched || kicked->end != launched || kicked->value != FB_BALL_KICKED)
            continue;
        const auto* next = i + 1 < m_kfv_player_guid.count()
                               ? static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i + 1))
                               : nullptr;
        // The free record goes first: dropping the kicked one deletes and rewrites everything
        // behind it, and next would then point to a deleted record. Neither pointer is used after
        // the first drop.
        if (next && next->value == FB_BALL_FREE && next->start == next->end)
            drop_owner_record(next->start, FB_BALL_FREE);
        drop_owner_record(launched, FB_BALL_KICKED);
        return;
    }
}

int c_fb_ball::write_owner(float t, int player_id, float duration)
{
    kf_int_state_t* record = make_instant(t, player_id);
    // Zero leaves the instant as it is. Another duration replaces the end, even the 999 of a
    // record at -1.
    if (duration != 0.0f)
        record->end = t + duration;
    if (m_kfv_player_guid.add_keyframe(record) != 0)
    {
        delete record;
        debug.error_msg(" %s(%d) : error : could not set owner\n", __FILE__, __LINE__);
        return kFailure;
    }
    return 0;
}

int c_fb_ball::keep_from_players(float t, float duration)
{
    // Unlike attach_to_player, this does not write the owner records of later launches back. With
    // t at 8 and a duration of 1.5, the kicked record then lasts until 9.5.
    if (m_kfv_player_guid.delete_from(t) != 0)
        debug.error_msg(" %s(%d) : error : could not delete key frames for set owner\n", __FILE__, __LINE__);
    return write_owner(t, FB_BALL_KICKED, duration);
}

// Corrects the points where the ball joined this player, for joins after from and before until,
// both ends excluded. The walk goes from the newest record backwards, so it can stop at the first
// one that starts at or before from. Without a known player nothing changes.
void c_fb_ball::reread_joins_of(int player_id, float from, float until)
{
    const fb_ball_holder* holder = m_match ? m_match->find_player(player_id) : nullptr;
    if (!holder)
        return;
    for (int i = m_kfv_position.count() - 1; i >= 0 && m_kfv_position.get(i)->start > from; --i)
    {
        if (m_kfv_position.get(i)->kind != KF_BALL_HELD)
            continue;
        auto* held = static_cast<kf_ball_from_player_nipoint3_t*>(m_kfv_position.get(i));
        if (held->player != holder || !(held->start < until))
            continue;
        // Has to come before position_at, which would otherwise read a pose that lacks his
        // commands up to the join.
        holder->run_commands_due_by(held->start);
        // The old point is kept to recognise the neighbour: a segment whose end equals it exactly
        // was made to meet the join and moves with it, while one that ends elsewhere is left
        // alone. Without this the ball would jump between the two segments.
        const NiPoint3 was = held->start_point;
        held->start_point = held->position_at(held->start);
        held->end_point = held->start_point;
        // The record before that was fitted to the join ends where it is now.
        auto* before = i > 0 ? static_cast<kf_ball_nipoint3_base_t*>(m_kfv_position.get(i - 1)) : nullptr;
        if (before && before->end <= held->start && before->end_point == was)
            before->end_point = held->start_point;
    }
}

std::vector<std::pair<float, int>> c_fb_ball::launch_owners_after(float t)
{
    std::vector<std::pair<float, int>> kept;
    for (int i = m_kfv_player_guid.first_deleted_from(t); i < m_kfv_player_guid.count(); ++i)
    {
        const auto* k = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        // Three signs mark a launch's record: the kicked value, zero length and a launch command
        // starting at the same instant. A record that lacks one of them is not listed as kicked,
        // so attach_to_player does not write it back.
        if (k->value != FB_BALL_KICKED || k->start != k->end ||
            !command_starting_at<kf_ball_cmd_launch_t>(m_kfv_command, k->start, FB_BALL_CMD_LAUNCH))
            continue;
        kept.emplace_back(k->start, FB_BALL_KICKED);
        // The free record where its hold on the foot ends.
        const auto* next = i + 1 < m_kfv_player_guid.count()
                               ? static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i + 1))
                               : nullptr;
        if (next && next->value == FB_BALL_FREE && next->start == next->end)
            kept.emplace_back(next->start, FB_BALL_FREE);
    }
    return kept;
}

int c_fb_ball::attach_to_player(float t, int player_id, float duration)
{
    // A launch for later writes its kicked and free records when it is written: on the client
    // that wrote it after this join, they are there too.
    const std::vector<std::pair<float, int>> launched = launch_owners_after(t);
    if (m_kfv_player_guid.delete_from(t) != 0)
        debug.error_msg(" %s(%d) : error : could not delete key frames for set owner\n", __FILE__, __LINE__);
    // A player who takes the ball ends what it was doing, so positions and sounds from t on are
    // dropped. With no player the position segments stay, and a ball already moving goes on along
    // them.
    if (player_id >= 0)
    {
        m_kfv_position.delete_from(t);
        m_kfv_sound.delete_from(t);
    }
    if (write_owner(t, player_id, 0.0f) != 0)
        return kFailure;
    // Written back with their old times after the new owner. A join at 40, with a launch already
    // written for 41 and a hold of 0.1, ends as the player at 40, kicked at 41 and free at 41.1.
    for (const auto& owner : launched)
        write_owner(owner.first, owner.second, 0.0f);
    const fb_ball_holder* holder = (m_match && player_id >= 0) ? m_match->find_player(player_id) : nullptr;
    if (!holder)
        return 0;
    // The join point is read from the holder at t, so his commands up to then have to be run
    // first, and held->player has to be set before position_at is asked. That one point serves as
    // both start and end of the segment.
    holder->run_commands_due_by(t);
    kf_ball_from_player_nipoint3_t* held = new kf_ball_from_player_nipoint3_t();
    held->player = holder;
    const NiPoint3 at = held->position_at(t);
    held->start = t;
    held->end = t + duration;
    held->start_point = at;
    held->end_point = at;
    if (m_kfv_position.add_keyframe(held) != 0)
    {
        delete held;
        debug.error_msg(" %s(%d) : error : could not reset ball position to player\n", __FILE__, __LINE__);
        return kFailure;
    }
    kf_int_state_t* effect = make_instant(t, 0);
    if (m_kfv_effect_state.add_keyframe(effect) != 0)
    {
        delete effect;
        debug.error_msg(" %s(%d) : error : could not reset effect state\n", __FILE__, __LINE__);
        return kFailure;
    }
    // Comes last, when the owner, position and effect records of the join are all in place for
    // whatever runs again.
    m_match->run_again_after_ball_joined(t);
    return 0;
}

int c_fb_ball::set_effect_state(float t, int number)
{
    // Only 0, 1 and 2 are accepted; anything else changes nothing. States from t on are deleted
    // before the new one is written, so it holds until another is set, even if later ones had been
    // written before.
    if (number < 0 || number > 2)
        return kFailure;
    if (m_kfv_effect_state.delete_from(t) != 0)
    {
        debug.error_msg(" %s(%d) : error : could not delete key frames for set owner\n", __FILE__, __LINE__);
        return kFailure;
    }
    kf_int_state_t* record = make_instant(t, number);
    if (m_kfv_effect_state.add_keyframe(record) != 0)
    {
        delete record;
        debug.error_msg(" %s(%d) : error : could not set effect state\n", __FILE__, __LINE__);
        return kFailure;
    }
    return 0;
}
