// The letter case by which files are opened and compared: paths are lower-cased, and
// only the ASCII letters A-Z are folded. Every other byte (letters of the code page,
// UTF-8 sequences) stays as it is, so the folding never depends on a locale.
#pragma once

#include "libs/foundation/text/QNVString.h"

// In place, up to the terminator; a null path is left alone.
void LowerCasePath(char* aPath);
QNVString LowerCasePath(const QNVString& aPath);
