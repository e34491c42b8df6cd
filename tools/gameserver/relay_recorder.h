#pragma once

// The relay's recording of one match (the server's --relay-record folder): the match's set-up
// (lobby kind and flags, seed, both clubs as the match start hands them over), then every
// in-match message either side sent, in the order the relay passed it on, with the sender's
// side and the milliseconds since the match started, in the format of
// libs/match_engine/sim/fb_relay_recording.h. Both connections' threads add to it.

#include "libs/match_engine/sim/fb_relay_recording.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

class relay_recorder
{
public:
    // A new file "match-<n>-<first>-<second>.relay" in the folder (n the first number not
    // taken, the set-up's club names with every character but letters, digits, '-' and '_' as
    // '_') that begins with the set-up; none when it cannot be made.
    static std::shared_ptr<relay_recorder> open(const std::string& aFolder, const fb_recorded_setup& aSetup);
    ~relay_recorder();
    relay_recorder(const relay_recorder&) = delete;
    relay_recorder& operator=(const relay_recorder&) = delete;

    // A message of side 0 (the challenger's) or 1; written through at once, so a server that
    // is stopped mid-match leaves what was relayed so far.
    void add(int aSide, int aType, const std::string& aBody);
    const std::string& path() const { return mPath; }

private:
    relay_recorder(std::FILE* aFile, const std::string& aPath);

    std::mutex mLock;
    std::FILE* mFile;
    std::string mPath;
    std::chrono::steady_clock::time_point mStart;
};
