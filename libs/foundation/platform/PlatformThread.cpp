#include "libs/foundation/platform/PlatformThread.h"

#include <chrono>
#include <future>
#include <memory>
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
    // The body waits until the handle is in place here: a body that lets itself go at once
    // (Join from inside) would otherwise find no handle yet, and the handle assigned after it
    // would stay joinable for ever.
    auto placed = std::make_shared<std::promise<void>>();
    std::shared_future<void> gate = placed->get_future().share();
    try
    {
        mThread = std::thread([gate, body = std::move(aBody)]() {
            gate.wait();
            body();
        });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    placed->set_value();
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
