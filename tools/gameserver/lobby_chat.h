#pragma once

// A lobby's chat fan-out: lines are queued by the connection that sent them (which goes
// straight on with its next message) and one thread of the lobby delivers them, so every
// club gets the lines in the one order they were queued in. Lines queued meanwhile go
// out together: one send per club for the whole batch.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class lobby_chat
{
public:
    // The clubs a batch goes to (connections), and how bytes reach one of them.
    typedef std::function<std::vector<int>()> members_fn;
    typedef std::function<void(int, const std::string&)> send_fn;

    lobby_chat() = default;
    ~lobby_chat() { stop(); }
    lobby_chat(const lobby_chat&) = delete;
    lobby_chat& operator=(const lobby_chat&) = delete;

    void start(members_fn aMembers, send_fn aSend);
    // Delivers what is queued, then ends the thread.
    void stop();
    // A frame for every member but aFrom.
    void queue(int aFrom, std::string aFrameBytes);

private:
    struct line
    {
        int from;
        std::string bytes;
    };
    void run();

    members_fn mMembers;
    send_fn mSend;
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<line> mQueue;
    bool mEnding = false;
    std::thread mThread;
};
