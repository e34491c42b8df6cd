/*
 * Checks the launcher's HTTP download in two layers: the text helpers that build a request and
 * read a response header, and whole transfers against a small test server. A transfer test
 * registers its replies, starts the server, and then starts a download on the port it got back.
 * The download reports through messages that the test collects until an end event arrives, while
 * the body goes into a memory stream owned by the test. The last suite sends transfers through
 * ArchiveDownload, where the same reports appear as typed events.
 */
#include <doctest/doctest.h>

#include "libs/launcher/download/ArchiveDownload.h"
#include "libs/launcher/download/HttpDownloadText.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/launcher/download/c_network_download_http.h"
#include "tests/libs/launcher/HttpTestPort.h"
#include "libs/network/network_frame.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST_SUITE("launcher download")
{
    namespace
    {
    struct Event
    {
        // -200 is the connect result, -201 a cancel, -202 complete, -203 failed and -204 progress,
        // as the tests below provoke them.
        int type;
        std::vector<int> values; // the body's int32 fields (progress: total, received, percent)
    };

    // One download into memory, its events gathered until the end of the connection.
    struct DownloadRun
    {
        c_network_download_http http;
        QNVMemoryStream target;
        std::vector<Event> events;

        // Downloads from aPort of the address's host.
        explicit DownloadRun(int aPort)
        {
            http.init();
            // The port has to be set before a download starts: the addresses in these tests name
            // only a host, and a port written there would stay in the host text.
            http.set_port(aPort);
        }

        void Gather()
        {
            c_network_message_list& list = http.collect();
            for (int i = 0; i < list.count(); ++i)
            {
                c_network_message* message = list.get(i);
                Event event{message->type, {}};
                // Only whole int32 fields inside the message length are read, three at most. An
                // 8-byte body gives two values and an empty one none, so check the size of values
                // before indexing unless the type settles it.
                for (int at = 0; at + 4 <= message->length && at < 12; at += 4)
                    event.values.push_back(network_read_int32(message->body + at));
                events.push_back(event);
            }
        }
        // The final event (-201, -202, -203, or -200 with an error); 0 on time-out.
        int WaitEnd(int aTimeoutMs = 10000)
        {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
            while (std::chrono::steady_clock::now() < end)
            {
                Gather();
                if (!events.empty())
                {
                    // Only the newest event is examined, which relies on the end event being the
                    // last one queued. A -200 whose first value is 0 is a successful connect and
                    // the wait goes on; with any other value it is itself the end.
                    const Event& last = events.back();
                    if (last.type == -201 || last.type == -202 || last.type == -203 ||
                        (last.type == -200 && last.values.size() >= 1 && last.values[0] != 0))
                        return last.type;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return 0;
        }
        // Returns 0 both when start refuses and when the wait runs out, so a check against an end
        // event's number fails in either case.
        int Run(const char* aUrl)
        {
            if (!http.start(aUrl, &target))
                return 0;
            return WaitEnd();
        }
        std::string Body() const
        {
            return std::string(reinterpret_cast<const char*>(target.Buffer()),
                               static_cast<size_t>(target.Size()));
        }
        // Searches from the back, so for progress this gives the final report. The pointer leads
        // into events and may dangle once another Gather makes the vector grow, so take it after
        // WaitEnd.
        const Event* Last(int aType) const
        {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (it->type == aType)
                    return &*it;
            return nullptr;
        }
    };
    }

    TEST_CASE("addresses split into host and path; spaces escaped")
    {
        struct Case
        {
            const char* url;
            const char* host;
            const char* path;
        };
        // The host ends at the first slash or backslash after an optional "http:" in either case
        // and any leading slashes. Backslashes stay in the path as written.
        const Case cases[] = {
            {"http://127.0.0.1/updates/a b.zip", "127.0.0.1", "/updates/a%20b.zip"},
            {"HTTP://host\\x\\y.zip", "host", "\\x\\y.zip"},
            {"//host/p.zip", "host", "/p.zip"},
            {"host:8080/p.zip", "host:8080", "/p.zip"}, // a written port stays in the host text
            {"host", "", ""},                           // no separator: neither host nor path
            // Only a leading "http:" is skipped; one later in the address is part of the path.
            {"host/get?u=http://other/x", "host", "/get?u=http://other/x"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.url);
            CHECK(HttpUrlHost(c.url) == c.host);
            CHECK(HttpEscapePath(HttpUrlPath(c.url)) == c.path);
        }
    }

    TEST_CASE("request text: CR LF lines, one blank line, no content coding asked for")
    {
        std::string text = HttpRequestText("example", "/a%20b.zip").c_str();
        CHECK(text.rfind("GET /a%20b.zip HTTP/1.1\r\n", 0) == 0);
        CHECK(text.find("\r\nHost: example:6019\r\n") != std::string::npos);
        // Another download port is named in the host field too.
        CHECK(std::string(HttpRequestText("example", "/x", 47801).c_str())
                  .find("\r\nHost: example:47801\r\n") != std::string::npos);
        CHECK(text.find("\r\nConnection: close\r\n") != std::string::npos);
        CHECK(text.find("Accept-Encoding") == std::string::npos);
        CHECK(text.size() >= 4);
        CHECK(text.compare(text.size() - 4, 4, "\r\n\r\n") == 0);
        // The first blank line must also be the last four bytes. An earlier one would end the
        // header for the server and turn the remaining fields into body.
        CHECK(text.find("\r\n\r\n") == text.size() - 4);
        int bareLineFeeds = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                ++bareLineFeeds;
        CHECK(bareLineFeeds == 0);
    }

    TEST_CASE("response header: end, status and fields")
    {
        QNVString separator;
        // "\n\n" before any "\r\n\r\n" decides the separator.
        const char lf[] = "HTTP/1.0 200 OK\nContent-Length: 5\n\nhello\r\n\r\n";
        // The result is the offset of the first body byte: 16 bytes of status line, 18 of length
        // field and 1 for the blank line make 35. The size passed leaves out the literal's
        // terminating zero.
        CHECK(HttpHeaderEnd(lf, static_cast<int>(sizeof(lf) - 1), separator) == 35);
        CHECK(separator == "\n");
        const char crlf[] = "HTTP/1.1 404 Not Found\r\nA: 1\r\n\r\nbody";
        CHECK(HttpHeaderEnd(crlf, static_cast<int>(sizeof(crlf) - 1), separator) == 32);
        CHECK(separator == "\r\n");
        // 0 means the header is not complete yet: all 23 bytes are there, but no empty line
        // follows the last field.
        CHECK(HttpHeaderEnd("HTTP/1.1 200 OK\r\nA: 1\r\n", 23, separator) == 0);

        struct StatusCase
        {
            const char* header;
            int status;
        };
        // Repeated spaces before the number are skipped. A line without a readable number counts
        // as 500, so a malformed answer is treated as a failed status and not as success.
        const StatusCase statuses[] = {
            {"http/1.1 404 not found\r\n", 404},
            {"http/1.0   200\r\n", 200},
            {"http/1.1 abc\r\n", 500},
            {"garbage\r\n", 500},
        };
        for (const StatusCase& c : statuses)
        {
            CAPTURE(c.header);
            CHECK(HttpHeaderStatus(c.header) == c.status);
        }

        struct FieldCase
        {
            const char* header;
            int value;
        };
        // A field counts only with its colon and a pure number once spaces are trimmed: "12x" is
        // not cut down to 12. Headers and field name are all in lower case here, so mixed case is
        // not covered. Unusable and missing fields both give the fallback of -1.
        const FieldCase fields[] = {
            {"http/1.1 200 ok\r\ncontent-length:  1234 \r\n\r\n", 1234},
            {"http/1.1 200 ok\r\ncontent-length: 12x\r\n\r\n", -1},
            {"http/1.1 200 ok\r\n\r\n", -1},
            {"http/1.1 200 ok\r\ncontent-length 12\r\n\r\n", -1},
            {"http/1.1 200 ok\r\ncontent-length: 99999999999\r\n\r\n", -1}, // beyond 32 bits
        };
        for (const FieldCase& c : fields)
        {
            CAPTURE(c.header);
            CHECK(HttpHeaderInt(c.header, "content-length", "\r\n", -1) == c.value);
        }
    }

    TEST_CASE("a header split across packets, then the body: complete, request as sent")
    {
        http_peer server;
        std::string body = "PK" + std::string(5000, 'x') + "end";
        // The server knows the path in its escaped form, as it stands in the request line, while
        // the address given to Run has a plain space.
        server.serve("/updates/first%20one.zip", http_reply::ok(body, 23, 30));
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);
        DownloadRun run(port);
        CHECK(run.Run("http://127.0.0.1/updates/first one.zip") == -202);
        CHECK(run.Body() == body);
        REQUIRE(run.events.size() >= 3);
        CHECK(run.events.front().type == -200);
        CHECK(run.events.front().values[0] == 0);
        const Event* progress = run.Last(-204);
        REQUIRE(progress != nullptr);
        CHECK(progress->values[0] == static_cast<int>(body.size()));
        CHECK(progress->values[1] == static_cast<int>(body.size()));
        CHECK(progress->values[2] == 100);
        REQUIRE(server.requests().size() == 1);
        CHECK(server.requests()[0] == std::string(run.http.request_text().c_str()));
        CHECK(server.requests()[0].rfind("GET /updates/first%20one.zip HTTP/1.1\r\n", 0) == 0);
    }

    TEST_CASE("header and body in one packet with bare line feeds; body without a length")
    {
        http_peer server;
        server.serve("/lf.zip", http_reply::raw("HTTP/1.0 200 OK\nContent-Length: 5\n\nhello"));
        // No content length: the body runs to the close, and the progress has no percent
        // (no division by a zero total).
        server.serve("/open.zip", http_reply::raw("HTTP/1.1 200 OK\r\n\r\nsome bytes"));
        // An explicit length of 0: an empty download, handed on as complete.
        server.serve("/empty.zip", http_reply::ok(""));
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);

        DownloadRun lf(port);
        CHECK(lf.Run("http://127.0.0.1/lf.zip") == -202);
        CHECK(lf.Body() == "hello");

        DownloadRun open(port);
        CHECK(open.Run("http://127.0.0.1/open.zip") == -202);
        CHECK(open.Body() == "some bytes");
        const Event* progress = open.Last(-204);
        REQUIRE(progress != nullptr);
        CHECK(progress->values[0] == 0);
        CHECK(progress->values[2] == 0);

        DownloadRun empty(port);
        CHECK(empty.Run("http://127.0.0.1/empty.zip") == -202);
        CHECK(empty.target.Size() == 0);
    }

    TEST_CASE("failures: status, no response, cut short, refused connection")
    {
        struct Case
        {
            const char* path;
            http_reply reply;
            int first; // -203 body
            int second;
        };
        // A redirect is not followed: 302 ends as a failure like 404. A bad status gives 0 and the
        // status, a close without any response 0 and 0, a cut body 3 and 0.
        const Case cases[] = {
            {"/missing.zip", http_reply::status(404, "Content-Length: 9", "not found"), 0, 404},
            {"/moved.zip", http_reply::status(302, "Location: http://elsewhere/x.zip"), 0, 302},
            {"/nothing.zip", http_reply::close_only(), 0, 0},
            // A 200 body that stops before its length is a broken connection, not success.
            {"/short.zip", http_reply::cut_short("only part", 1000), 3, 0},
        };
        http_peer server;
        for (const Case& c : cases)
            server.serve(c.path, c.reply);
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);
        for (const Case& c : cases)
        {
            CAPTURE(c.path);
            DownloadRun run(port);
            REQUIRE(run.http.start(QNVString("http://127.0.0.1") + c.path, &run.target));
            // Nothing is collected before the end: the connect report must still be there.
            REQUIRE(server.wait_finished(static_cast<int>(&c - cases) + 1, 5000));
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // The server being finished does not mean the client has processed the close, so the
            // client is waited for as well. The time limit keeps a hang from blocking the whole
            // run.
            while (run.http.busy() && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            CHECK_FALSE(run.http.busy());
            CHECK(run.WaitEnd() == -203);
            REQUIRE(run.events.size() >= 2);
            CHECK(run.events.front().type == -200);
            const Event* failed = run.Last(-203);
            REQUIRE(failed != nullptr);
            CHECK(failed->values[0] == c.first);
            CHECK(failed->values[1] == c.second);
        }
        server.stop();

        // With the server stopped nothing listens on the port any more, so this download fails
        // while connecting and never reaches a -203.
        DownloadRun refused(port);
        REQUIRE(refused.http.start("http://127.0.0.1/any.zip", &refused.target));
        CHECK(refused.WaitEnd() == -200);
        CHECK(refused.events.back().values[0] != 0);
    }

    TEST_CASE("cancel while the server keeps silent; no second start meanwhile")
    {
        http_peer server;
        server.serve("/slow.zip", http_reply::stall());
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);
        DownloadRun run(port);
        REQUIRE(run.http.start("http://127.0.0.1/slow.zip", &run.target));
        // The request must have reached the server first, or the second start and the abort could
        // meet a connection that is still being made.
        REQUIRE(server.wait_requests(1, 5000));
        QNVMemoryStream other;
        CHECK_FALSE(run.http.start("http://127.0.0.1/slow.zip", &other));
        CHECK(run.http.abort());
        CHECK(run.WaitEnd() == -201);
        // The first transfer has ended by now, so this refusal is due to the missing target and
        // not to a running download.
        CHECK_FALSE(run.http.start("http://127.0.0.1/slow.zip", nullptr));
    }

    TEST_CASE("a body above 21 MB: progress in 64 bits stays within 0..100 and rises")
    {
        http_peer server;
        // 31457280 bytes times 100 is 3145728000, above the signed 32-bit limit of 2147483647. A
        // percentage worked out in 32 bits would overflow from about 21.5 million bytes on.
        std::string body(30 * 1024 * 1024, 'k');
        server.serve("/big.zip", http_reply::ok(body));
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);
        DownloadRun run(port);
        REQUIRE(run.http.start("http://127.0.0.1/big.zip", &run.target));
        REQUIRE(run.WaitEnd(30000) == -202);
        CHECK(run.target.Size() == static_cast<int>(body.size()));
        int previous = 0;
        int count = 0;
        for (const Event& event : run.events)
            if (event.type == -204)
            {
                ++count;
                // Equal neighbours are allowed, since several reports can fall within the same
                // percent.
                CHECK(event.values[2] >= previous);
                CHECK(event.values[2] <= 100);
                previous = event.values[2];
            }
        CHECK(count > 1);
        CHECK(previous == 100);
    }
}

TEST_SUITE("launcher download")
{
    namespace
    {
    // The typed events of one download through the update flow's port, until its end.
    std::vector<DownloadEvent> RunTyped(ArchiveDownload& aDownload, const char* aUrl,
                                        QNVMemoryStream& aTarget)
    {
        std::vector<DownloadEvent> events;
        // A refused start gives an empty list, which the size checks of the callers turn into a
        // failure.
        if (!aDownload.Start(aUrl, aTarget))
            return events;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            aDownload.Collect(events);
            // A DownloadConnected does not end this loop whatever its result, unlike a failed -200
            // in WaitEnd. On a time-out the events gathered so far are returned, and the caller's
            // check of the last one fails.
            if (!events.empty() && (std::holds_alternative<DownloadComplete>(events.back()) ||
                                    std::holds_alternative<DownloadFailed>(events.back())))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return events;
    }
    }

    TEST_CASE("the flow's download port: connect, progress and the end as typed events")
    {
        http_peer server;
        std::string body(3000, 'z');
        server.serve("/typed.zip", http_reply::ok(body));
        server.serve("/gone.zip", http_reply::status(410, "Content-Length: 0"));
        int port = StartHttpTestPeer(server);
        REQUIRE(port != 0);
        ArchiveDownload download;
        download.SetPort(port);

        QNVMemoryStream target;
        std::vector<DownloadEvent> events = RunTyped(download, "127.0.0.1/typed.zip", target);
        REQUIRE(events.size() >= 3);
        REQUIRE(std::holds_alternative<DownloadConnected>(events.front()));
        CHECK(std::get<DownloadConnected>(events.front()).result == 0);
        // The report directly before the end must be the final progress. std::get throws when
        // another kind of event stands there, which fails the test.
        const DownloadProgress& progress = std::get<DownloadProgress>(events[events.size() - 2]);
        CHECK(progress.total == 3000);
        CHECK(progress.received == 3000);
        CHECK(progress.percent == 100);
        CHECK(std::holds_alternative<DownloadComplete>(events.back()));
        CHECK(target.Size() == 3000);

        QNVMemoryStream other;
        events = RunTyped(download, "127.0.0.1/gone.zip", other);
        REQUIRE_FALSE(events.empty());
        REQUIRE(std::holds_alternative<DownloadFailed>(events.back()));
        // Error 0 together with a status marks an answer from the server, matching the two values
        // of a -203.
        CHECK(std::get<DownloadFailed>(events.back()).error == 0);
        CHECK(std::get<DownloadFailed>(events.back()).status == 410);
    }
}
