// The sounds a match plays, as the application's sound manager offers them. The match reaches
// the sound manager only through this face, so tests record what a match would play.
#pragma once

class fb_sound_output
{
public:
    virtual ~fb_sound_output() {}

    // Loads the sample file once; a file already loaded gives its existing index; -1 when it
    // cannot be loaded.
    virtual int add_sample(const char* file_name) = 0;
    // The sample's length in seconds (data length / data rate), or a negative value when
    // sound or effects are off or the index is bad.
    virtual float sample_length(int index) = 0;
    // Plays the sample once; the channel, or -1.
    virtual int play(int index) = 0;
    // Plays at volume percent of the effect volume, looping when asked; the channel, or -1.
    virtual int play_with_volume(int index, float volume_percent, bool loop) = 0;
    virtual void set_channel_volume(int index, int channel, float volume_percent) = 0;
    virtual void stop_channel(int index, int channel) = 0;
    virtual void stop_sample(int index) = 0;
};
