/*
 * Hands frames from queue() to a single worker thread, which swaps the whole queue out under the
 * lock and does the slow sending with the lock free, so callers never wait for a send.
 */
#include "tools/gameserver/lobby_chat.h"

void lobby_chat::start(members_fn aMembers, send_fn aSend)
{
    stop();
    mMembers = std::move(aMembers);
    mSend = std::move(aSend);
    mEnding = false;
    mThread = std::thread(&lobby_chat::run, this);
}

void lobby_chat::stop()
{
    // A stop before the first start, or a second one, ends here, since joining a thread that is
    // not joinable throws.
    if (!mThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mEnding = true;
    }
    mWake.notify_all();
    mThread.join();
}

void lobby_chat::queue(int aFrom, std::string aFrameBytes)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mQueue.push_back(line{aFrom, std::move(aFrameBytes)});
    }
    mWake.notify_one();
}

void lobby_chat::run()
{
    std::deque<line> batch;
    std::string bytes;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard(mLock);
            mWake.wait(guard, [this] { return mEnding || !mQueue.empty(); });
            if (mQueue.empty())
                return; // ending, and nothing left
            batch.swap(mQueue);
        }
        for (int member : mMembers())
        {
            bytes.clear();
            // With lines from 3, 5 and 3, member 3 gets only the line of 5.
            for (const line& l : batch)
                if (l.from != member)
                    bytes += l.bytes;
            if (!bytes.empty())
                mSend(member, bytes);
        }
        batch.clear();
    }
}
