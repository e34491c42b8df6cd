// The files of the HUD's four card sounds, by sample: bonus cards (and their sets), attack
// moves, defence moves, assists. Plain data: the asset forge that writes these files reads the
// same list.
#pragma once

inline constexpr int kCardSoundCount = 4;
inline constexpr const char* kCardSoundFiles[kCardSoundCount] = {
    "data/game/sound/snd_card_bonus.wav", "data/game/sound/snd_card_attack.wav",
    "data/game/sound/snd_card_defend.wav", "data/game/sound/snd_card_assist.wav"};
