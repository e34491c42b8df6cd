// Loads a scene file and prints every object's viewer lines, or the loader's error.
#pragma once

#include <cstdio>

// Answers true when the file loaded.
bool DumpScene(const char* pcFileName, FILE* pkOut);
