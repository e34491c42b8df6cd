// The platform face for threads: one joinable thread running a function, and the calling
// thread's yield and sleep. The C++ library's threads serve both systems, so this face has
// one side (PlatformThread.cpp).
#pragma once

#include <functional>
#include <thread>

namespace KvPlatform
{
// Gives the rest of the calling thread's time slice to other threads.
void YieldThread();
// Suspends the calling thread for at least aMs milliseconds.
void SleepMs(unsigned int aMs);

class Thread
{
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // A thread still running here is detached (its owner must have ended it first).
    ~Thread();

    // Starts aBody on a new thread; false while an earlier one was not joined yet, or when
    // the system cannot create one.
    bool Start(std::function<void()> aBody);
    // True between a successful Start and Join.
    bool Started() const;
    // Waits until the thread has ended. Called on the thread itself (from inside aBody), it
    // lets the thread go instead: it ends by itself.
    void Join();

private:
    std::thread mThread;
};
} // namespace KvPlatform
