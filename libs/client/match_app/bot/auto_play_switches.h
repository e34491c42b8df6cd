// The bot's switches from the program's command line: "-autoplay" turns the bot on with its log
// file, "-autoplay verbose" adds the lines of every decision step, "-autoplay text" shows its
// recent lines over the match picture, "-autoplay markers" its debug markers on the pitch,
// "-autoplay seed=<number>" draws the bot's decisions from that seed instead of the clock's.
// Without it all stay off.
#pragma once

#include "libs/client/match_app/bot/c_game_auto_play.h"

auto_play_switches auto_play_switches_from_command_line(const char* command_line);
