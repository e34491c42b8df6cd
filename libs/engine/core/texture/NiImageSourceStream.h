// What the image sources (source textures and blit sources) share in their scene-file records and
// names: an image comes either from an external file, known by name, or from pixel data held in the
// file as a linked object.
#pragma once

class NiStream;
class NiPixelData;

// A new[] copy of the text (none for none).
char* NiCopyImageName(const char* pcText);

// Replaces both names by copies of pcFileName (the resolved name is the name until a stream
// resolves it).
void NiSetImageNames(char*& pcFileName, char*& pcResolvedName, const char* pcNewName);

// Reads the external flag and then the file name (which replaces pcFileName) or the pixel data's
// flag and link, adding the record's link count. False when the name cannot be read.
bool NiReadImageSource(NiStream& kStream, char*& pcFileName, bool& bExternal);

// Replaces pcResolvedName by the file name as the stream finds it (pack or disk).
void NiResolveImageName(NiStream& kStream, const char* pcFileName, char*& pcResolvedName);

// The pixel data is saved with the record only when the image has no file.
void NiRegisterImageSource(NiStream& kStream, const char* pcFileName, NiPixelData* pkPixels);

// Writes what NiReadImageSource reads.
void NiWriteImageSource(NiStream& kStream, const char* pcFileName, NiPixelData* pkPixels);
