// One sample of each of our file and wire formats, made in code from fixed values by the
// formats' own writers. Every build must write the same bytes (scripts/cross-formats.sh
// compares them). Each writer makes its file at the path, or answers false with the reason.
#pragma once

#include <string>

class c_account_data;

// The scene file: the scene tool's figure and ball as two top-level objects, written by the
// scene-file stream and scrambled as the game reads loose files.
bool WriteSceneSample(const std::string& path, std::string& error);

// The resource pack, scrambled as the game pack is: a small text table "data\sample.txt"
// and the same table enciphered as "data\sample.res".
bool WritePackSample(const std::string& path, std::string& error);

// The account file (".sac") of the sample club, scrambled as the game saves it.
bool WriteClubSample(const std::string& path, std::string& error);
// The sample club: its log-in texts, flags and blocked names (what the account file keeps).
void MakeSampleClub(c_account_data& club);

// The in-match protocol: the body of the package (message -60) that one frame of the home
// side's sends flushes, recorded at the transport.
bool WriteMatchPackageSample(const std::string& path, std::string& error);
// The same frame's messages as they leave on the connection: the texts for the server and
// then the package, each framed by the network library's frame header, back to back.
bool WriteNetworkFramesSample(const std::string& path, std::string& error);

struct format_sample
{
    const char* file_name;
    bool (*write)(const std::string& path, std::string& error);
};

// The samples in the order the tool writes them; count receives their number.
const format_sample* FormatSamples(int& count);
