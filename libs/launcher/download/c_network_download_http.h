// The launcher's small HTTP/1.1 client: fetches one update archive at a time into a
// stream over a c_network_connection, whose receive thread runs the owner slots
// below. The main thread learns what happened from event messages (collect):
//   -200 connect report   body: result (0 connected), 0
//   -201 ended by this side or without a complete body
//   -202 download complete
//   -203 download failed  body: socket error, 0; or 0, HTTP status
//   -204 progress         body: total, received, percent (int32), rate (float32, KB/s)
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/launcher/download/HttpResponseReader.h"
#include "libs/network/c_network_connection.h"
#include "libs/network/c_network_iconnection.h"
#include "libs/network/c_network_message_list.h"
#include "libs/network/c_network_message_pool.h"

#include <mutex>

class QNVStream;

class c_network_download_http : public c_network_iconnection
{
public:
    static constexpr int event_connect = -200;
    static constexpr int event_ended = -201;
    static constexpr int event_complete = -202;
    static constexpr int event_failed = -203;
    static constexpr int event_progress = -204;
    // Connection codes this client closes with besides the connection's own.
    static constexpr int error_write_failed = HttpResponseReader::kWriteFailed;
    static constexpr int error_header_too_long = HttpResponseReader::kHeaderTooLong;

    c_network_download_http();
    ~c_network_download_http() override;
    c_network_download_http(const c_network_download_http&) = delete;
    c_network_download_http& operator=(const c_network_download_http&) = delete;

    // Makes this object the owner of its connection.
    void init();
    // Closes the connection, waits for its thread and empties both event lists.
    void release();

    // The port every download connects to (6019 unless set), whatever the address says.
    void set_port(int aPort);
    int port() const { return mPort; }

    // Begins fetching aUrl (the port above of its host) into aTarget, which is not
    // owned and must outlive the download. False while a download is still connected
    // or running, for a null target, or when the connection does not start.
    bool start(const QNVString& aUrl, QNVStream* aTarget);
    // True from a successful start until the end of its connection has been reported.
    bool busy();
    // Closes the connection with error 0; always true.
    bool abort();
    // The events queued since the previous call; valid until the next call.
    c_network_message_list& collect();

    // Owner slots (receive thread).
    void on_connected(int aError) override;
    void on_closed() override;
    void on_error(int aError) override;
    int on_received(char* aData, int aLength) override;

    // For tests and the benchmark: the request text last sent.
    QNVString request_text();

    // The host and the path of an archive's address (HttpUrlHost, HttpUrlPath).
    static QNVString url_host(const QNVString& aUrl);
    static QNVString url_path(const QNVString& aUrl);

private:
    void queue_event(int aType, const void* aBody, int aLength);
    void queue_ints(int aType, int aFirst, int aSecond);
    void end_connection(bool aByThisSide, int aError);
    void queue_progress();

    c_network_connection mConnection;
    std::mutex mLock; // event lists, list switch, request text
    c_network_message_pool mPool;
    c_network_message_list mEvents[2];
    int mFill;
    bool mConnected;
    bool mRunning; // from start until the end of the connection is reported
    HttpResponseReader mResponse; // receive thread
    QNVString mPath;
    QNVString mHost;
    QNVString mRequest;
    int mPort;
    float mRate;
    long long mStarted;
};
