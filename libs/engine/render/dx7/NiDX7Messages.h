// The Direct3D 7 renderer's message channel: progress lines, warnings and errors are formatted
// as the renderer writes them and reach no output; an error also becomes the renderers'
// last-error text. Tests may watch the formatted lines.
#pragma once

namespace NiDX7Messages
{
typedef void (*Observer)(const char* pcLine);

void Info(const char* pcText);
void Warning(const char* pcText);
// Also the last-error text; none empties it.
void Error(const char* pcText);
// The observer that sees every formatted line (none: nobody).
void SetObserver(Observer pfnObserver);
} // namespace NiDX7Messages
