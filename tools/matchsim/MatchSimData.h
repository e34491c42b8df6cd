// The match data a simulated client reads: FieldDb.ini with its [Match] durations, opstel.ini
// and the formation files, written scrambled (as the game reads loose data files) from the
// readable sources of data/match/ into a folder of the caller's.
#pragma once

#include <string>

// source: the readable data folder (data/match); folder: the base folder to write under
// (its Data/Game/Football/ is made). match_seconds > 0 sets the match's duration; final adds
// the source's finals.ini (extra time and the shoot-out after a draw) to section "Match";
// short_pauses gives every stop of play the second or two of the real clients' match tests.
// False with a message for a missing or unreadable source.
bool matchsim_write_data(const std::string& source, const std::string& folder, float match_seconds,
                         bool final, std::string& error, bool short_pauses = false);
