/*
 * Feeds fixed server responses to HttpResponseReader without a socket and checks what it stores
 * and how it judges the end. ResponseRun plays the connection: its constructor calls Begin, then
 * Receive for each piece, then End, and leaves the outcome in its fields for the checks.
 */
#include <doctest/doctest.h>

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/launcher/download/HttpResponseReader.h"
#include "libs/network/c_network_connection.h"

#include <algorithm>
#include <string>
#include <vector>

TEST_SUITE("launcher download")
{
    namespace
    {
    // A response handed to the reader in pieces of aPiece bytes, what it did not take held
    // in front of the next piece as the connection holds it; then the server closes.
    struct ResponseRun
    {
        QNVMemoryStream target;
        HttpResponseReader reader;
        int closeCode = 0;
        int progress = 0;
        HttpResponseReader::Ending ending = HttpResponseReader::kEndedHere;

        ResponseRun(const std::string& aResponse, size_t aPiece, int aBufferSize = 65536)
        {
            reader.Begin(&target);
            std::string held;
            // A close code stops the feeding early, as the connection would be gone; the remaining
            // pieces are not offered.
            for (size_t at = 0; at < aResponse.size() && closeCode == 0; at += aPiece)
            {
                held += aResponse.substr(at, aPiece);
                const HttpResponseReader::Receipt receipt =
                    reader.Receive(held.data(), static_cast<int>(held.size()), aBufferSize);
                // A negative count would become a huge one in the cast below and erase everything
                // held.
                REQUIRE(receipt.consumed >= 0);
                REQUIRE(receipt.consumed <= static_cast<int>(held.size()));
                held.erase(0, static_cast<size_t>(receipt.consumed));
                closeCode = receipt.close_code;
                progress += receipt.body ? 1 : 0;
            }
            // When the reader gave no close code, it is told that the server closed, which is the
            // normal end of a response without a length.
            ending = reader.End(false, closeCode != 0 ? closeCode : c_network_connection::error_peer_closed);
        }
        std::string Body() const
        {
            return std::string(reinterpret_cast<const char*>(target.Buffer()), static_cast<size_t>(target.Size()));
        }
    };
    } // namespace

    TEST_CASE("response reader: header in any pieces, the body up to the declared length, the end's meaning")
    {
        struct Case
        {
            const char* name;
            std::string response;
            const char* body;
            HttpResponseReader::Ending ending;
            int status;
        };
        const Case cases[] = {
            {"declared length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello",
             HttpResponseReader::kComplete, 200},
            {"bytes past the declared length dropped", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhello", "hel",
             HttpResponseReader::kComplete, 200},
            {"no length: complete when the server closes", "HTTP/1.0 200 OK\n\nbody", "body",
             HttpResponseReader::kComplete, 200},
            {"a negative length counts as none", "HTTP/1.1 200 OK\r\nContent-Length: -7\r\n\r\nabc", "abc",
             HttpResponseReader::kComplete, 200},
            {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", "abc", HttpResponseReader::kBroken,
             200},
            {"another status: its body dropped", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope", "",
             HttpResponseReader::kHttpFailed, 404},
            {"no header end", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n", "", HttpResponseReader::kHttpFailed, 0},
        };
        for (const Case& c : cases)
        {
            // One byte at a time puts a cut at every position, inside the blank line too; the full
            // size delivers header and body in one call.
            for (size_t piece : {size_t(1), size_t(7), c.response.size()})
            {
                CAPTURE(c.name);
                CAPTURE(piece);
                ResponseRun run(c.response, piece);
                CHECK(run.Body() == c.body);
                CHECK(run.ending == c.ending);
                CHECK(run.reader.Status() == c.status);
                // Received counts the body bytes stored, not those sent: 3 for "hello" under a
                // length of 3, and 0 for the 404.
                CHECK(run.reader.Received() == static_cast<long long>(run.Body().size()));
                CHECK(run.reader.Percent() >= 0);
                CHECK(run.reader.Percent() <= 100);
            }
        }
    }

    TEST_CASE("response reader: a header that outgrows the receive buffer closes the connection; a cancel")
    {
        ResponseRun run("HTTP/1.1 200 OK\r\nX-Padding: " + std::string(200, 'x') + "\r\n\r\nbody", 16, 64);
        CHECK(run.closeCode == HttpResponseReader::kHeaderTooLong);
        CHECK_FALSE(run.reader.HeaderDone());
        // The header end is missing as in the last case above, but the reader's own close code
        // makes this kBroken and not kHttpFailed.
        CHECK(run.ending == HttpResponseReader::kBroken);
        CHECK(run.Body().empty());

        ResponseRun cancelled("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", 100);
        // The constructor has already called End once for a closed connection. Asked again with
        // the cancel flag set, the reader answers kEndedHere although six bytes are missing.
        CHECK(cancelled.reader.End(true, 0) == HttpResponseReader::kEndedHere);
        // 3 of 9 bytes are 33.3 percent, rounded down.
        CHECK(cancelled.reader.Percent() == 33);
    }
}
