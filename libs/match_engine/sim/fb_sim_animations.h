// The animation lengths of a headless match's footballers: every animation the match, the
// action machines and the AIs play, in seconds, for programs that run matches without the
// footballers' animation files (the match simulator and the tests).
#pragma once

class c_fb_animation_table;

// The animations the action machines play for runs, receptions, throws, headers, volleys,
// tricks, tackles and the keeper's actions.
void fb_add_machine_animations(c_fb_animation_table& table);
// Every animation: the match's own (stands, kicks, tackles, falls, shouts, free kicks) and the
// machines'.
void fb_add_sim_animations(c_fb_animation_table& table);
// The game's own table: every animation of the game's footballer in the game client's order
// (its ids) with the lengths of its files, for a headless match that must compute what a game
// client computed (a replay of a real match's recording).
void fb_add_game_animations(c_fb_animation_table& table);
