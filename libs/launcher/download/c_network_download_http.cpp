/*
 * Runs one HTTP download at a time over its own connection and reports it through two message
 * lists. After init(), start() resets the response and connects; on_connected sends the request,
 * on_received feeds the response reader, and end_connection turns the outcome into a closing
 * event. These slots run on the receive thread, while the main thread starts, aborts and collects.
 * mLock guards what both sides touch, such as the lists and the running flag, and is not held
 * across calls into the connection.
 */
#include "libs/launcher/download/c_network_download_http.h"

#include "libs/launcher/download/HttpDownloadText.h"
#include "libs/foundation/platform/QNVClock.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/network/network_frame.h"

#include <cstring>

namespace
{
const int event_capacity = 1024;
}

c_network_download_http::c_network_download_http()
    : mFill(0)
    , mConnected(false)
    , mRunning(false)
    , mPort(kUpdateDownloadPort)
    , mRate(0.0f)
    , mStarted(0)
{
    mEvents[0].set_pool(&mPool);
    mEvents[1].set_pool(&mPool);
}

c_network_download_http::~c_network_download_http()
{
    release();
}

void c_network_download_http::init()
{
    mConnection.init(this);
}

void c_network_download_http::release()
{
    // Released before mLock is taken: this waits for the receive thread, which may itself be
    // waiting for mLock in a slot, so holding the lock here could deadlock.
    mConnection.release(1);
    std::lock_guard<std::mutex> guard(mLock);
    mEvents[0].clear();
    mEvents[1].clear();
    mConnected = false;
    mRunning = false;
}

void c_network_download_http::set_port(int aPort)
{
    std::lock_guard<std::mutex> guard(mLock);
    mPort = aPort;
}

bool c_network_download_http::start(const QNVString& aUrl, QNVStream* aTarget)
{
    if (aTarget == nullptr)
        return false;
    int port = 0;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Test and claim happen under one lock, so two calls cannot both pass. The response is
        // reset before connecting, while no slot is using it.
        if (mConnected || mRunning)
            return false;
        mPath = HttpEscapePath(url_path(aUrl));
        mHost = url_host(aUrl);
        mResponse.Begin(aTarget);
        mRate = 0.0f;
        mRunning = true;
        port = mPort;
    }
    // Called without mLock, because the slots lock it themselves and std::mutex is not recursive.
    if (!mConnection.connect(mHost, port, true))
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Gives the claim back; otherwise each later start would be refused.
        mRunning = false;
        return false;
    }
    return true;
}

bool c_network_download_http::busy()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mRunning;
}

bool c_network_download_http::abort()
{
    mConnection.close(0);
    return true;
}

c_network_message_list& c_network_download_http::collect()
{
    std::lock_guard<std::mutex> guard(mLock);
    // With mFill at 0, list 0 goes to the caller and list 1 is emptied to take new events. List 0
    // is cleared only by the next call, so the caller can read it without the lock.
    int ready = mFill;
    mFill = 1 - mFill;
    mEvents[mFill].clear();
    return mEvents[ready];
}

QNVString c_network_download_http::request_text()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mRequest;
}

void c_network_download_http::on_connected(int aError)
{
    QNVString request;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mConnected = (aError == 0);
        if (!mConnected)
            mRunning = false; // the connection reports nothing further
        mRequest = HttpRequestText(mHost, mPath, mPort);
        request = mRequest;
        // The clock starts at the connect report, so time spent connecting does not lower the
        // rate.
        mStarted = QNVClockNow();
    }
    // The connect report goes first, so that it is never behind the end of a
    // connection whose request could not be sent.
    queue_ints(event_connect, aError, 0);
    if (aError == 0)
        mConnection.send(request.c_str(), request.Length());
}

int c_network_download_http::on_received(char* aData, int aLength)
{
    const HttpResponseReader::Receipt receipt = mResponse.Receive(aData, aLength, network_receive_buffer_size);
    if (receipt.close_code != 0)
        mConnection.close(receipt.close_code);
    if (receipt.body)
        queue_progress();
    // Bytes not consumed are offered again in front of the next piece; this is how a header
    // arriving in parts is put together.
    return receipt.consumed;
}

QNVString c_network_download_http::url_host(const QNVString& aUrl)
{
    return HttpUrlHost(aUrl);
}

QNVString c_network_download_http::url_path(const QNVString& aUrl)
{
    return HttpUrlPath(aUrl);
}

void c_network_download_http::queue_progress()
{
    const long long received = mResponse.Received();
    // Whole seconds: 3 MB after 2500 ms counts as 3072 / 2 = 1536 KB/s. During the first second
    // the rate keeps the 0 set by start.
    long long seconds = QNVClockElapsedMs(mStarted) / 1000;
    if (seconds >= 1)
        mRate = static_cast<float>(static_cast<double>(received) / 1024.0 / static_cast<double>(seconds));
    char body[16];
    network_write_int32(body, mResponse.ContentLength());
    // The event field is an int32, so a count beyond its range is capped instead of wrapping.
    network_write_int32(body + 4, received > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(received));
    network_write_int32(body + 8, mResponse.Percent());
    std::memcpy(body + 12, &mRate, 4);
    queue_event(event_progress, body, 16);
}

void c_network_download_http::on_error(int aError)
{
    end_connection(false, aError);
}

void c_network_download_http::on_closed()
{
    end_connection(true, 0);
}

void c_network_download_http::end_connection(bool aByThisSide, int aError)
{
    // Events already queued stay: the main thread may be reading the other list, and the
    // fill list may still hold the connect report.
    const HttpResponseReader::Ending ending = mResponse.End(aByThisSide, aError);
    {
        // The flags drop before the closing event is queued, so whoever reads that event is not
        // refused by them in start.
        std::lock_guard<std::mutex> guard(mLock);
        mConnected = false;
        mRunning = false;
    }
    switch (ending)
    {
        case HttpResponseReader::kComplete: queue_event(event_complete, nullptr, 0); break;
        case HttpResponseReader::kEndedHere: queue_event(event_ended, nullptr, 0); break;
        case HttpResponseReader::kHttpFailed: queue_ints(event_failed, 0, mResponse.Status()); break;
        case HttpResponseReader::kBroken: queue_ints(event_failed, aError, 0); break; // also a 200 body cut short
    }
}

void c_network_download_http::queue_ints(int aType, int aFirst, int aSecond)
{
    char body[8];
    network_write_int32(body, aFirst);
    network_write_int32(body + 4, aSecond);
    queue_event(aType, body, 8);
}

void c_network_download_http::queue_event(int aType, const void* aBody, int aLength)
{
    // Locks by itself, so callers must not hold mLock. When the pool yields no message, the event
    // is dropped.
    std::lock_guard<std::mutex> guard(mLock);
    c_network_message* message = mPool.take(aType, event_capacity);
    if (message == nullptr)
        return;
    message->set_body(static_cast<const char*>(aBody), aLength);
    mEvents[mFill].add(message);
}
