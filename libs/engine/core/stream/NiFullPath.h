// The full path of a file name as the platform expands it, optionally normalised for
// comparisons (lower case, single backslashes).
#pragma once

// Zeroes pcOut, fills it with the platform's full path of pcFileName (always terminated) and
// answers false when the platform cannot expand it. With bNormalize the text is lower-cased,
// every "/" becomes "\" and a "\" directly after another is dropped, except right after the
// first character (so a leading "\\" stays).
bool GetNormalizedFullPath(const char* pcFileName, char* pcOut, unsigned int uiOutSize, bool bNormalize);

// The normalisation alone, in place.
void NiNormalizePathText(char* pcPath);
