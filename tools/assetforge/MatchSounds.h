// The match's sounds, made in code: the ball's knocks (a low thump under a pitched knock of
// its own per kind, so a bounce, a pass, a shot and a header are told apart by ear), the
// referee's three whistles (one, two and three blasts, each on its own pitch) and the crowd's
// murmur loop, cheer and groan (filtered noise, seamless where it loops).
#pragma once

#include <string>
#include <vector>

// The match's sample files, each once, as the match asks for them ("data/game/sound/...").
std::vector<std::string> MatchSoundFiles();

// The WAV bytes (22050 Hz, 16-bit mono) of the file of that name (its file-name part compared
// case-blind); empty for a name that is no match sound.
std::vector<unsigned char> MatchSoundWave(const std::string& file);
