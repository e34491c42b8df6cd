/*
 * Writes the messages of one match to a file of its own. open finds a free file name, writes the
 * set-up header and hands out a recorder that owns the open file until its destructor closes it.
 * add then appends one record per message under mLock. Times count from the constructor, which
 * runs once the header is on file.
 */
#include "tools/gameserver/relay_recorder.h"

#include <cctype>
#include <filesystem>

namespace
{
// Keeps the first 32 characters and turns path separators, dots and spaces into '_': "A/B c"
// becomes "A_B_c".
std::string file_part(const std::string& aName)
{
    std::string out;
    for (const char c : aName.substr(0, 32))
        out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return out;
}
} // namespace

std::shared_ptr<relay_recorder> relay_recorder::open(const std::string& aFolder, const fb_recorded_setup& aSetup)
{
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::create_directories(aFolder, failed);
    const std::string names = file_part(aSetup.names[0]) + "-" + file_part(aSetup.names[1]);
    // One lobby thread at a time picks a number: a process-wide lock, as lobbies share the folder.
    static std::mutex sPick;
    std::lock_guard<std::mutex> guard(sPick);
    // The names are part of the tested path, so each pairing counts from 1 by itself. Testing and
    // creating are two steps, which is why the lock spans both.
    for (int n = 1; n < 100000; ++n)
    {
        const std::string path = (fs::path(aFolder) / ("match-" + std::to_string(n) + "-" + names + ".relay")).string();
        if (fs::exists(path, failed))
            continue;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return nullptr;
        const std::string header = fb_relay_recording_header(aSetup);
        if (std::fwrite(header.data(), 1, header.size(), file) != header.size() || std::fflush(file) != 0)
        {
            std::fclose(file);
            return nullptr;
        }
        // The constructor is private, so std::make_shared could not reach it.
        return std::shared_ptr<relay_recorder>(new relay_recorder(file, path));
    }
    return nullptr;
}

relay_recorder::relay_recorder(std::FILE* aFile, const std::string& aPath)
    : mFile(aFile)
    , mPath(aPath)
    , mStart(std::chrono::steady_clock::now())
{
}

relay_recorder::~relay_recorder()
{
    std::fclose(mFile);
}

void relay_recorder::add(int aSide, int aType, const std::string& aBody)
{
    // Recorded types run from -128 to -1; other types, sides or oversized bodies are dropped
    // without a word.
    if ((aSide != 0 && aSide != 1) || aType >= 0 || aType < -128 || aBody.size() > FB_RECORDED_BODY_MAX)
        return;
    std::lock_guard<std::mutex> guard(mLock);
    fb_recorded_message message;
    message.side = aSide;
    // The clock is read under the lock, so times never fall from one record to the next.
    message.ms = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count());
    message.type = aType;
    message.body = aBody;
    const std::string bytes = fb_relay_record_bytes(message);
    std::fwrite(bytes.data(), 1, bytes.size(), mFile);
    std::fflush(mFile);
}
