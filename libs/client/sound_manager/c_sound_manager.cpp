/*
 * Keeps the user's sound settings, runs the sound device and plays samples by number next to one
 * music stream. init reads the settings, opens the device and adds the menu sounds; release writes
 * the settings back, then frees music, samples and device in that order. A sample's number is its
 * position in m_samples, and the numbered calls reach it through playable, which gives null while
 * sound or effects are off.
 */
#include "libs/client/sound_manager/c_sound_manager.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/platform/QNVRegistryKey.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstdint>
#include <new>

const char* const c_sound_manager::registry_key = "Software\\Veltrum\\Kickvale\\Sound";

namespace
{
// HKEY_CURRENT_USER's value, without the system header.
HKEY CurrentUser()
{
    // The signed 32-bit step matters in 64-bit builds: the value is sign-extended to
    // 0xFFFFFFFF80000001, as the Windows headers define this key.
    return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
}

// The list stores untyped pointers, so the cast back is needed for the sample's destructor, and
// with it unload, to run.
void DeleteSample(void** slot)
{
    delete static_cast<c_bs_sample*>(*slot);
    *slot = nullptr;
}
}

c_sound_manager::c_sound_manager()
    : m_sound_on(1)
    , m_music_on(1)
    , m_effects_on(1)
    , m_speech_on(1)
    , m_music_volume(50)
    , m_effects_volume(50)
    , m_speech_volume(50)
    , m_song(0)
    , m_samples(DeleteSample)
    , m_music_playing(0)
{
    name = "c_sound_manager";
}

c_sound_manager::~c_sound_manager()
{
    release(0);
}

// The master switch comes from the ini file and the rest from the registry. If the ini file does
// not load, the switch keeps its current value.
void c_sound_manager::read_settings()
{
    QNVIniFile ini;
    if (ini.LoadFromFile("m3d_app.ini"))
        m_sound_on = ini.ReadString("Sound", "on", "1").ToInt(1) != 0;

    QNVRegistryKey* key = QNVRegistryKey::Open(CurrentUser(), registry_key, true);
    // These volumes equal the defaults of the reads below, so a missing key and a missing value
    // give the same result; switches and song stay as they were.
    if (!key)
    {
        m_music_volume = 35;
        m_effects_volume = 50;
        m_speech_volume = 60;
        return;
    }
    m_music_on = key->ReadInt("music_onoff", 1) != 0;
    m_effects_on = key->ReadInt("sfx_onoff", 1) != 0;
    m_speech_on = key->ReadInt("speech_onoff", 1) != 0;
    m_music_volume = key->ReadInt("music_volume", 35);
    m_effects_volume = key->ReadInt("sfx_volume", 50);
    m_speech_volume = key->ReadInt("speech_volume", 60);
    m_song = key->ReadInt("song", 0);
    QNVRegistryKey::Close(key);
}

// m_sound_on is not written, so sound turned off by a device failure in init is not remembered for
// the next run.
void c_sound_manager::write_settings()
{
    QNVRegistryKey* key = QNVRegistryKey::Open(CurrentUser(), registry_key, true);
    if (!key)
        return;
    key->WriteInt("music_onoff", m_music_on ? 1 : 0);
    key->WriteInt("sfx_onoff", m_effects_on ? 1 : 0);
    key->WriteInt("speech_onoff", m_speech_on ? 1 : 0);
    key->WriteInt("music_volume", m_music_volume);
    key->WriteInt("sfx_volume", m_effects_volume);
    key->WriteInt("speech_volume", m_speech_volume);
    key->WriteInt("song", m_song);
    QNVRegistryKey::Close(key);
}

void c_sound_manager::delete_samples()
{
    for (int i = 0; i < m_samples.Count(); ++i)
    {
        c_bs_sample* sample = static_cast<c_bs_sample*>(m_samples.Get(i));
        if (sample)
            sample->unload();
    }
    m_samples.Clear();
}

// A device that fails to start does not fail init: sound is switched off for this run and the
// result is still 0.
int c_sound_manager::init(void* main_window)
{
    read_settings();
    if (m_sound_on && m_main.init_default(main_window) != 0)
    {
        m_sound_on = 0;
        error_msg(" %s(%d) : error : failed to initialize the sound device\n", __FILE__, __LINE__);
    }
    if (m_sound_on)
    {
        // Emptying the list first makes numbering start at 0 again, so menu_sounds[1],
        // btn_over.wav, becomes sample 1.
        delete_samples();
        for (const char* file : menu_sounds)
            add_sample(file);
    }
    state = 1;
    return 0;
}

// The destructor calls this with 0, so after an explicit release the settings are not written a
// second time.
int c_sound_manager::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    write_settings();
    if (m_sound_on)
    {
        if (m_music_playing)
        {
            m_music_playing = 0;
            m_music.stop();
        }
        m_music.release();
    }
    // Samples hold handles of the sound layer, so they are freed before the layer itself is shut
    // down.
    delete_samples();
    if (m_sound_on)
        m_main.release();
    state = 0;
    return 1;
}

// Names are compared without regard to case, and a file already in the list gives back its
// existing number instead of being loaded again.
int c_sound_manager::add_sample(const QNVString& file_name)
{
    for (int i = 0; i < m_samples.Count(); ++i)
    {
        c_bs_sample* sample = static_cast<c_bs_sample*>(m_samples.Get(i));
        if (sample && sample->file_name().CompareNoCase(file_name) == 0)
            return i;
    }
    c_bs_sample* sample = new (std::nothrow) c_bs_sample;
    if (!sample)
    {
        debug_msg("(%d) Unable to add sample %s\n", __LINE__, file_name.c_str());
        return -1;
    }
    // A file that does not load leaves a silent sample: the numbers stay the same.
    sample->load(file_name, NiFile::GetPack(), NiFile::GetBaseFolder());
    return m_samples.Add(sample);
}

c_bs_sample* c_sound_manager::playable(int number)
{
    if (!m_sound_on || !m_effects_on || number < 0 || number >= m_samples.Count())
        return nullptr;
    return static_cast<c_bs_sample*>(m_samples.Get(number));
}

c_bs_sample* c_sound_manager::get_sample(int number)
{
    return playable(number);
}

// The percentage is taken of the effects volume and the fraction is cut off: 75 at volume 50 gives
// 37.5, so 37. Nothing is clamped here.
int c_sound_manager::scaled_volume(int percent) const
{
    return int(double(percent) * double(m_effects_volume) * 0.01);
}

// -1 can mean that the sample may not be played now or that it is still sounding from an earlier
// call.
int c_sound_manager::play(int number)
{
    c_bs_sample* sample = playable(number);
    return sample ? sample->play(m_effects_volume, 0, 0) : -1;
}

int c_sound_manager::play_with_volume(int number, int percent, bool loop)
{
    c_bs_sample* sample = playable(number);
    return sample ? sample->play_with_volume(scaled_volume(percent), loop ? 1 : 0) : -1;
}

int c_sound_manager::play_with_pan(int number, int percent, bool loop, int pan)
{
    c_bs_sample* sample = playable(number);
    return sample ? sample->play(scaled_volume(percent), pan, loop ? 1 : 0) : -1;
}

int c_sound_manager::stop_sample(int number)
{
    c_bs_sample* sample = playable(number);
    return sample ? sample->stop() : 0;
}

void c_sound_manager::stop_channel(int number, int slot)
{
    c_bs_sample* sample = playable(number);
    if (!sample || slot < 0 || slot >= sample->channels().get_count())
        return;
    // A slot that is not playing hands out the array's idle spare: nothing is stopped.
    sample->channels()[slot].stop();
}

int c_sound_manager::set_channel_volume(int number, int slot, int volume)
{
    c_bs_sample* sample = playable(number);
    if (!sample || slot < 0 || slot >= sample->channels().get_count())
        return 0;
    return sample->channels()[slot].set_volume(volume);
}

// Callers check the switches first. The flag records that music was asked for, as the result of
// play is not looked at.
void c_sound_manager::start_stream()
{
    m_music_playing = 1;
    m_music.play(kBassLoop);
    m_music.channel().set_volume(m_music_volume);
}

void c_sound_manager::start_music()
{
    if (m_sound_on && m_music_on && !m_music_playing)
        start_stream();
}

// Pauses or resumes without touching m_music_on, so resuming starts music only if the user's own
// switch is on.
void c_sound_manager::set_music_stopped(bool stop)
{
    if (!m_sound_on)
        return;
    if (m_music_playing && stop)
    {
        m_music_playing = 0;
        m_music.stop();
    }
    if (!m_music_playing && !stop && m_music_on)
        start_stream();
}

void c_sound_manager::set_music_on(bool on)
{
    if (!m_sound_on)
        return;
    if (on)
    {
        if (!m_music_playing)
            start_stream();
    }
    else if (m_music_playing)
    {
        m_music_playing = 0;
        m_music.stop();
    }
    m_music_on = on ? 1 : 0;
}

// The volume is stored even while music is switched off; start_stream applies it at the next
// start.
void c_sound_manager::set_music_volume(int volume)
{
    if (!m_sound_on)
        return;
    m_music_volume = volume;
    if (m_music_on)
        m_music.channel().set_volume(volume);
}

void c_sound_manager::set_effects_on(bool on)
{
    m_effects_on = on ? 1 : 0;
}

// Used from the next play on; a channel already sounding keeps its volume.
void c_sound_manager::set_effects_volume(int volume)
{
    m_effects_volume = volume;
}

// The results are positions in kMenuSoundFiles (btn_click, btn_over, key_click), so reordering
// that list changes what controls play.
int sound_sample_from_name(const QNVString& name)
{
    QNVString word = name.ToUpper();
    if (word == "DOWN")
        return 0;
    if (word == "OVER")
        return 1;
    if (word == "KEY")
        return 2;
    return -1;
}
