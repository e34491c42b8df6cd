// QNVOpenFile: opens a data file by name, preferring a loose file under the base
// folder and falling back to the resource pack entry of the same name.
#pragma once

class QNVPackFile;
class QNVStream;
class QNVString;

// Returns an owned stream (the caller deletes it), or null when the file is missing
// or cannot be opened.
// - A name holding ':' is opened from disk only.
// - Otherwise base folder + name on disk when that file exists (the pack is then not
//   tried), else the pack entry of the normalised name.
// aScrambled applies to loose files; a pack entry is read through the pack's stream.
QNVStream* QNVOpenFile(const QNVString& aName, QNVPackFile* aPack, const QNVString& aBaseFolder,
                       bool aScrambled);
