// The asset forge's picture commands; each returns the exit code.
//
// "skins" [--plain] <folder> <source.txt>... draws every picture of the sources (SkinForge) as
// a 32-bit Targa file under the folder (a ".bmp" path as a 24-bit bitmap), scrambled as the game
// reads loose data files unless --plain.
//
// "cards" [--plain] <folder> <palette.txt> <card table>... draws the picture of every card of
// the tables (CardForge) the same way, in the palette's colours.
//
// "hudcards" [--plain] <folder> <palette.txt> <card table>... draws the match HUD's card
// pictures that the tables name (HudCardForge) the same way.
#pragma once

int SkinCommand(int argc, char** argv);
int CardCommand(int argc, char** argv);
int HudCardCommand(int argc, char** argv);
