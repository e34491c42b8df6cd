#include "libs/launcher/download/c_network_download_http.h"

#include "libs/launcher/download/HttpDownloadText.h"
#include "libs/foundation/platform/QNVClock.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/network/network_frame.h"

#include <cstring>

namespace
{
const int event_capacity = 1024;
// Room reserved ahead for a body of declared length, so a large archive is not copied
// over and over while it grows; larger declarations grow as the bytes arrive.
const int max_reserve = 256 * 1024 * 1024;
}

c_network_download_http::c_network_download_http()
    : mFill(0)
    , mConnected(false)
    , mRunning(false)
    , mHeaderDone(false)
    , mTarget(nullptr)
    , mPort(kUpdateDownloadPort)
    , mStatus(0)
    , mContentLength(0)
    , mTotal(0)
    , mReceived(0)
    , mPercent(0)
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
        if (mConnected || mRunning)
            return false;
        mPath = HttpEscapePath(url_path(aUrl));
        mHost = url_host(aUrl);
        mTarget = aTarget;
        mStatus = 0;
        mHeaderDone = false;
        mReceived = 0;
        mPercent = 0;
        mRate = 0.0f;
        mRunning = true;
        port = mPort;
    }
    if (!mConnection.connect(mHost, port, true))
    {
        std::lock_guard<std::mutex> guard(mLock);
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
    int consumed = 0;
    if (!mHeaderDone)
    {
        QNVString separator;
        int headerLength = HttpHeaderEnd(aData, aLength, separator);
        if (headerLength == 0)
        {
            if (aLength >= network_receive_buffer_size)
                mConnection.close(error_header_too_long);
            return 0;
        }
        QNVString header(aData, headerLength);
        header.MakeLower();
        mSeparator = separator;
        parse_header(header);
        mHeaderDone = true;
        consumed = headerLength;
        if (mStatus == 200 && mContentLength > 0 && mTarget != nullptr)
        {
            // Reserve ahead when the target is a memory stream (it is for the archives).
            QNVMemoryStream* memory = dynamic_cast<QNVMemoryStream*>(mTarget);
            if (memory != nullptr)
                memory->Reserve(mContentLength < max_reserve ? mContentLength : max_reserve);
        }
    }
    if (consumed < aLength)
    {
        if (mStatus != 200)
            return aLength; // the body of a failure is of no use: dropped
        int stored = store_body(aData + consumed, aLength - consumed);
        if (stored < 0)
            return consumed;
        consumed += stored;
    }
    return consumed;
}

QNVString c_network_download_http::url_host(const QNVString& aUrl)
{
    return HttpUrlHost(aUrl);
}

QNVString c_network_download_http::url_path(const QNVString& aUrl)
{
    return HttpUrlPath(aUrl);
}

void c_network_download_http::parse_header(const QNVString& aHeader)
{
    mStatus = HttpHeaderStatus(aHeader);
    mContentLength = header_int(aHeader, "content-length", 0);
    mTotal = mContentLength;
}

int c_network_download_http::header_int(const QNVString& aHeader, const char* aName, int aDefault) const
{
    return HttpHeaderInt(aHeader, aName, mSeparator, aDefault);
}

int c_network_download_http::store_body(const char* aData, int aLength)
{
    int count = aLength;
    // Bytes past the declared length are not part of the archive.
    if (mContentLength > 0 && mReceived + count > mContentLength)
        count = static_cast<int>(mContentLength - mReceived);
    if (count > 0 && !mTarget->Write(aData, count))
    {
        mConnection.close(error_write_failed);
        return -1;
    }
    mReceived += count;
    mTotal = mContentLength;
    // 64-bit arithmetic: received * 100 passes 2^31 at about 21 MB; no total, no percent.
    mPercent = mTotal > 0 ? static_cast<int>(mReceived * 100 / mTotal) : 0;
    long long seconds = QNVClockElapsedMs(mStarted) / 1000;
    if (seconds >= 1)
        mRate = static_cast<float>(static_cast<double>(mReceived) / 1024.0 / static_cast<double>(seconds));
    char body[16];
    int total32 = static_cast<int>(mTotal);
    int received32 = mReceived > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(mReceived);
    network_write_int32(body, total32);
    network_write_int32(body + 4, received32);
    network_write_int32(body + 8, mPercent);
    std::memcpy(body + 12, &mRate, 4);
    queue_event(event_progress, body, 16);
    return aLength;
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
    // Complete: a 200 response whose declared length has arrived in full, or, without a
    // declared length, whose server closed the connection after the body.
    bool ok = mStatus == 200 && mHeaderDone;
    bool lengthKnown = mContentLength > 0;
    bool complete = ok && (lengthKnown ? mReceived == mContentLength
                                       : (!aByThisSide && aError == c_network_connection::error_peer_closed));
    bool cutShort = ok && lengthKnown && mReceived < mContentLength;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mConnected = false;
        mRunning = false;
    }
    if (complete)
        queue_event(event_complete, nullptr, 0);
    else if (aByThisSide)
        queue_event(event_ended, nullptr, 0);
    else if (aError == c_network_connection::error_peer_closed && !cutShort)
        queue_ints(event_failed, 0, mStatus);
    else
        queue_ints(event_failed, aError, 0); // broken off, also a 200 body cut short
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
    std::lock_guard<std::mutex> guard(mLock);
    c_network_message* message = mPool.take(aType, event_capacity);
    if (message == nullptr)
        return;
    message->set_body(static_cast<const char*>(aBody), aLength);
    mEvents[mFill].add(message);
}
