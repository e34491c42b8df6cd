// c_sound_manager: the game's one sound service. It keeps the user's sound switches and
// volumes ("m3d_app.ini" [Sound] on, the Sound registry key), brings the sound system up
// and plays the numbered samples for menus, controls and the match.
#pragma once

#include "libs/client/sound_manager/menu_sound_files.h"
#include "libs/client/sound/c_bs_main.h"
#include "libs/client/sound/c_bs_sample.h"
#include "libs/client/sound/c_bs_stream.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_sound_manager : public c_xni_debug
{
public:
    static const int menu_sound_count = kMenuSoundCount;
    static constexpr const char* const (&menu_sounds)[menu_sound_count] = kMenuSoundFiles;
    static const char* const registry_key; // below HKEY_CURRENT_USER

    c_sound_manager();
    ~c_sound_manager();
    c_sound_manager(const c_sound_manager&) = delete;
    c_sound_manager& operator=(const c_sound_manager&) = delete;

    // Settings, sound system (for the application's main window), menu sounds; 0.
    int init(void* main_window = nullptr);
    // 1 when released; 0 when not initialised and not forced.
    int release(int force);

    // The sample's number; -1 when no sample could be made.
    int add_sample(const QNVString& file_name);
    c_bs_sample* get_sample(int number);
    int play(int number);
    int play_with_volume(int number, int percent, bool loop);
    int play_with_pan(int number, int percent, bool loop, int pan);
    int stop_sample(int number);
    void stop_channel(int number, int slot);
    int set_channel_volume(int number, int slot, int volume);

    void start_music();
    void set_music_stopped(bool stop);
    void set_music_on(bool on);
    void set_music_volume(int volume);
    void set_effects_on(bool on);
    void set_effects_volume(int volume);

    bool sound_on() const { return m_sound_on != 0; }
    bool music_on() const { return m_music_on != 0; }
    bool effects_on() const { return m_effects_on != 0; }
    bool speech_on() const { return m_speech_on != 0; }
    int music_volume() const { return m_music_volume; }
    int effects_volume() const { return m_effects_volume; }
    int speech_volume() const { return m_speech_volume; }
    int song() const { return m_song; }
    bool music_playing() const { return m_music_playing != 0; }
    int sample_count() const { return m_samples.Count(); }
    c_bs_main& sound_system() { return m_main; }

private:
    void read_settings();
    void write_settings();
    // The sample when sound and effects are on and the number names one.
    c_bs_sample* playable(int number);
    int scaled_volume(int percent) const;
    void start_stream();
    void delete_samples();

    unsigned char m_sound_on;
    unsigned char m_music_on;
    unsigned char m_effects_on;
    unsigned char m_speech_on;
    int m_music_volume;
    int m_effects_volume;
    int m_speech_volume;
    int m_song;
    c_bs_main m_main;
    c_bs_stream m_music;
    QNVList m_samples;
    unsigned char m_music_playing;
};

// A control's sample word: "DOWN" 0, "OVER" 1, "KEY" 2 (any case); -1 for anything else.
int sound_sample_from_name(const QNVString& name);
