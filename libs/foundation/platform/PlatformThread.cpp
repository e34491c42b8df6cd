#include "libs/foundation/platform/PlatformThread.h"

#include <chrono>
#include <system_error>

namespace KvPlatform
{
void YieldThread()
{
    std::this_thread::yield();
}

void SleepMs(unsigned int aMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(aMs));
}

Thread::~Thread()
{
    if (mThread.joinable())
        mThread.detach();
}

bool Thread::Start(std::function<void()> aBody)
{
    if (mThread.joinable())
        return false;
    try
    {
        mThread = std::thread(std::move(aBody));
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

bool Thread::Started() const
{
    return mThread.joinable();
}

void Thread::Join()
{
    if (!mThread.joinable())
        return;
    if (mThread.get_id() == std::this_thread::get_id())
        mThread.detach();
    else
        mThread.join();
}
} // namespace KvPlatform
