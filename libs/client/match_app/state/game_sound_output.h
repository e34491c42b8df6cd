// The match's sounds through the application's sound manager: the ball's, the whistles' and
// the crowd's samples are loaded, played and stopped by the manager's sample numbers, at the
// effect volume and only while sound and effects are on.
#pragma once

#include "libs/match_engine/sound/fb_sound_output.h"

#include <functional>
#include <map>
#include <string>

class c_sound_manager;

class game_sound_output : public fb_sound_output
{
public:
    // None: the match stays silent.
    void set_manager(c_sound_manager* manager) { m_manager = manager; }
    // Told the file of every sample the match starts on a channel (the test switch's list).
    void set_listener(std::function<void(const char* file)> listener) { m_listener = std::move(listener); }

    int add_sample(const char* file_name) override;
    float sample_length(int index) override;
    int play(int index) override;
    int play_with_volume(int index, float volume_percent, bool loop) override;
    void set_channel_volume(int index, int channel, float volume_percent) override;
    void stop_channel(int index, int channel) override;
    void stop_sample(int index) override;

private:
    int started(int index, int channel);

    c_sound_manager* m_manager = nullptr;
    std::function<void(const char* file)> m_listener;
    std::map<int, std::string> m_files;
};
