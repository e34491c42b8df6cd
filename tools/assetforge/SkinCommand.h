// The asset forge's "skins" command: [--plain] <folder> <source.txt>... draws every picture of
// the sources (SkinForge) as a 32-bit Targa file under the folder (a ".bmp" path as a 24-bit
// bitmap), scrambled as the game reads loose data files unless --plain. The exit code.
#pragma once

int SkinCommand(int argc, char** argv);
