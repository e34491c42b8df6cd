// The sample files a match plays: the ball's sounds by sound number, the referee's three
// whistles and the crowd's five slots. Plain data: the asset forge that writes these files
// reads the same lists.
#pragma once

// Sound numbers 1-9 of the ball in the order they are loaded (post and boundary share a file).
struct fb_ball_sound_file
{
    int sound;
    const char* file;
};
inline constexpr int kBallSoundFileCount = 9;
inline constexpr fb_ball_sound_file kBallSoundFiles[kBallSoundFileCount] = {
    {1, "data/game/sound/snd_bounce.wav"}, {3, "data/game/sound/snd_hout2.wav"},
    {2, "data/game/sound/snd_hout2.wav"},  {4, "data/game/sound/snd_net1.wav"},
    {5, "data/game/sound/snd_pass1.wav"},  {6, "data/game/sound/snd_pass3.wav"},
    {7, "data/game/sound/snd_schiet2.wav"}, {8, "data/game/sound/snd_schiet3.wav"},
    {9, "data/game/sound/snd_kop1.wav"},
};

inline constexpr int kWhistleSoundFileCount = 3;
inline constexpr const char* kWhistleSoundFiles[kWhistleSoundFileCount] = {
    "data/game/sound/snd_fluit1.wav", "data/game/sound/snd_fluit2.wav", "data/game/sound/snd_fluit3.wav"};

// Murmur loop, cheer, groan, and the cheer and groan again.
inline constexpr int kCrowdSoundFileCount = 5;
inline constexpr const char* kCrowdSoundFiles[kCrowdSoundFileCount] = {
    "data/game/sound/snd_SIRO1.wav", "data/game/sound/snd_JUICH.wav", "data/game/sound/snd_OOH.wav",
    "data/game/sound/snd_JUICH.wav", "data/game/sound/snd_OOH.wav"};
