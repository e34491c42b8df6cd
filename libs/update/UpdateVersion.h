// The installed version number, shared by the launcher, the update runner and the
// game client: "data\version.dat" in the current folder (4 bytes, little-endian,
// through the enciphered file stream) and the registry value HKEY_CURRENT_USER
// "Software\Veltrum\Kickvale\Install" "version" (REG_DWORD), written together.
#pragma once

extern const char* const kUpdateVersionFile;
extern const char* const kUpdateInstallKey;
extern const char* const kUpdateVersionValue;

// The number in the file; 1 when the file is missing or unreadable.
int ReadVersionNumber();
// Writes the registry value (its outcome does not count), then the file; true only
// when the file opened and took the 4 bytes.
bool WriteVersionNumber(int aVersion);
