// The game server under load on loopback, each part beside a loopback echo server driven
// by the same client in the same run (the baseline):
// - the lobby: 200 clubs log in to one lobby at once, each sends 5 chat lines and 20
//   one-at-a-time requests (110, the games list) while the chat fans out. Checks that every
//   client gets every other club's lines, each sender's in order, and that no client is
//   starved (all finish);
// - the requests: 200 clubs, each for 30 s a log-in (account server) and a line-up save
//   (club server), one connection per request as the client makes them, the stored
//   passwords at their full hash cost.
// Prints requests per second and the median and 99th-percentile reply time of each, and
// the ratios of the request part to its baseline (goals: throughput at least 0.3 of the
// echo's, 99th percentile at most 20 times the echo's).

#include "libs/network/network_frame.h"
#include "tests/peers/peer_script.h"
#include "tests/peers/peer_server.h"
#include "tools/gameserver/game_transport.h"
#include "tests/peers/peer_socket.h"
#include "tools/gameserver/game_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::chrono::steady_clock clock_type;
const int clients = 200;
const int lines_each = 5;
const int requests_each = 20;

// One blocking connection that reads whole frames.
struct bench_client
{
    peer_socket socket = 0;
    std::string buffer;

    bool send(int aType, const std::string& aBody)
    {
        const std::string bytes = peer_frame_bytes(aType, aBody);
        size_t done = 0;
        while (done < bytes.size())
        {
            const int n = peer_send(socket, bytes.data() + done, static_cast<int>(bytes.size() - done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    bool read(int& aType, std::string& aBody, int aTimeoutMs)
    {
        const auto end = clock_type::now() + std::chrono::milliseconds(aTimeoutMs);
        for (;;)
        {
            int length = 0;
            if (network_frame_peek(buffer.data(), static_cast<int>(buffer.size()), &aType, &length) ==
                network_frame_complete)
            {
                aBody = buffer.substr(network_frame_header_size, static_cast<size_t>(length));
                buffer.erase(0, static_cast<size_t>(network_frame_header_size + length));
                return true;
            }
            if (clock_type::now() >= end)
                return false;
            if (peer_wait_readable(socket, 10) != 1)
                continue;
            char chunk[65536];
            const int got = peer_receive(socket, chunk, sizeof(chunk));
            if (got <= 0)
                return false;
            buffer.append(chunk, static_cast<size_t>(got));
        }
    }
};

struct client_result
{
    bool ok = false;
    std::vector<double> reply_ms;
    std::string fault;
};

// One club's session. With aChat, logs in and chats; the lines of every other club are
// counted and their order checked (each line is "txt=<sender>.<n>").
void run_client(int aPort, int aIndex, bool aChat, std::atomic<int>& aReady, client_result& aOut)
{
    bench_client c;
    c.socket = peer_connect_loopback(aPort, 5000);
    if (!c.socket)
    {
        aOut.fault = "no connection";
        return;
    }
    int type = 0;
    std::string body;
    const std::string name = "Club" + std::to_string(aIndex);
    std::map<std::string, int> next_line; // sender -> next expected line number
    int lines = 0;
    // Reads frames until one of aWanted arrives (0: any one frame); chat lines are counted.
    const auto take = [&](int aWanted) -> bool
    {
        for (;;)
        {
            if (!c.read(type, body, 30000))
                return false;
            if (type == aWanted)
                return true;
            if (type == 200)
            {
                const size_t from = body.find("txt=");
                const size_t dot = body.find('.', from);
                const std::string sender = body.substr(from + 4, dot - from - 4);
                const int n = std::atoi(body.c_str() + dot + 1);
                if (n != next_line[sender]++)
                    aOut.fault = "lines of " + sender + " out of order";
                ++lines;
            }
            if (aWanted == 0)
                return true;
        }
    };
    if (aChat)
    {
        if (!c.send(0, peer_scrambled("dmy=0;name=" + name + ";pwd=pw;")) || !take(1) ||
            body.compare(0, 8, "error=0;") != 0)
        {
            aOut.fault = "log-in failed";
            return;
        }
    }
    ++aReady;
    while (aReady.load() < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < requests_each; ++i)
    {
        if (aChat && i < lines_each)
            c.send(200, "from=x;txt=" + name + "." + std::to_string(i) + ";");
        const auto start = clock_type::now();
        if (!c.send(110, "") || !take(aChat ? 111 : 110))
        {
            aOut.fault = "no reply";
            return;
        }
        aOut.reply_ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
    }
    if (aChat)
        while (lines < (clients - 1) * lines_each)
            if (!take(0))
            {
                aOut.fault = "starved: " + std::to_string(lines) + " lines";
                return;
            }
    peer_close(c.socket);
    aOut.ok = aOut.fault.empty();
}

bool run_round(const char* aLabel, int aPort, bool aChat)
{
    std::vector<client_result> results(clients);
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    const auto start = clock_type::now();
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(run_client, aPort, i, aChat, std::ref(ready), std::ref(results[static_cast<size_t>(i)]));
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    std::vector<double> all;
    bool ok = true;
    for (const client_result& r : results)
    {
        all.insert(all.end(), r.reply_ms.begin(), r.reply_ms.end());
        if (!r.ok)
        {
            std::printf("  fault: %s\n", r.fault.c_str());
            ok = false;
        }
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double aShare) { return all.empty() ? 0.0 : all[static_cast<size_t>(aShare * (all.size() - 1))]; };
    std::printf("%-28s %7.0f requests/s   median %6.2f ms   99th percentile %6.2f ms%s\n", aLabel,
                all.size() / seconds, at(0.5), at(0.99),
                aChat ? ("   " + std::to_string(clients * lines_each) + " lines to " + std::to_string(clients - 1) +
                         " clubs each")
                            .c_str()
                      : "");
    return ok;
}

// A server with an empty store in aDatabase and no seed accounts.
bool start_server(game_server& aServer, const std::string& aDatabase)
{
    game_server_setup setup;
    setup.database = aDatabase;
    setup.fresh = true;
    setup.seed = false;
    setup.quiet = true;
    std::string error;
    if (aServer.start(setup, error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// The request part: one connection per request, as the client makes them.
struct load_figures
{
    double per_second = 0;
    double p50 = 0;
    double p99 = 0;
    bool ok = true;
};

const int load_seconds = 30;

// One request on a new connection: whether its reply came; its time in aMs.
bool one_request(int aPort, int aType, const std::string& aBody, double& aMs)
{
    const auto start = clock_type::now();
    bench_client c;
    c.socket = peer_connect_loopback(aPort, 5000);
    if (!c.socket)
        return false;
    int type = 0;
    std::string reply;
    const bool ok = c.send(aType, aBody) && c.read(type, reply, 60000) && type == aType;
    peer_close(c.socket);
    aMs = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    // The echo's reply is the request itself; the server's must be a success.
    return ok && (reply.compare(0, 6, "error=") != 0 || reply.compare(0, 8, "error=0;") == 0);
}

load_figures run_load(const char* aLabel, int aFirstPort, int aSecondPort)
{
    std::vector<std::vector<double>> times(clients);
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    const auto start = clock_type::now();
    const auto end = start + std::chrono::seconds(load_seconds);
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(
            [&, i]
            {
                const std::string sign = "name=Club" + std::to_string(i) + ";pwd=pw" + std::to_string(i) + ";";
                const std::string login = peer_scrambled(sign + "version=1;");
                const std::string save = peer_scrambled(sign + "formation=;tactic=4-4-2;version=1;");
                while (clock_type::now() < end)
                {
                    double ms = 0;
                    if (!one_request(aFirstPort, 1002, login, ms))
                        failed = true;
                    times[static_cast<size_t>(i)].push_back(ms);
                    if (!one_request(aSecondPort, 1005, save, ms))
                        failed = true;
                    times[static_cast<size_t>(i)].push_back(ms);
                }
            });
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    std::vector<double> all;
    for (const auto& client : times)
        all.insert(all.end(), client.begin(), client.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double aShare) { return all.empty() ? 0.0 : all[static_cast<size_t>(aShare * (all.size() - 1))]; };
    load_figures figures;
    figures.per_second = all.size() / seconds;
    figures.p50 = at(0.5);
    figures.p99 = at(0.99);
    figures.ok = !failed.load();
    std::printf("%-28s %7.0f requests/s   median %6.2f ms   99th percentile %6.2f ms%s\n", aLabel, figures.per_second,
                figures.p50, figures.p99, figures.ok ? "" : "   (FAILED REPLIES)");
    return figures;
}

bool run_requests()
{
    // Baseline: an echo server on the game server's own transport, the same client.
    peer_script echo;
    echo.otherwise_call([](const peer_frame& f) { return peer_steps{peer_step::frame(f.type, f.body)}; })
        .keep_frames(false)
        .backlog(256);
    game_transport_limits limits;
    limits.workers = 2;
    game_transport baseline(echo, limits);
    if (!baseline.start(0))
        return false;
    const load_figures echoed = run_load("loopback echo baseline", baseline.port(), baseline.port());
    baseline.stop();

    const std::string database = (std::filesystem::temp_directory_path() / "kv-bench-gameserver-load.db").string();
    game_server server;
    if (!start_server(server, database))
        return false;
    // Every club at the full hash cost; made on a few threads.
    std::vector<std::thread> makers;
    for (int t = 0; t < 8; ++t)
        makers.emplace_back(
            [&, t]
            {
                for (int i = t; i < clients; i += 8)
                    server.store().register_account("Club" + std::to_string(i), "c@example.org",
                                                    "pw" + std::to_string(i));
            });
    for (auto& t : makers)
        t.join();
    const load_figures served =
        run_load("game server log-in + club", server.ports().account, server.ports().club);
    server.stop();
    std::filesystem::remove(database);
    const double throughput = echoed.per_second > 0 ? served.per_second / echoed.per_second : 0;
    const double tail = echoed.p99 > 0 ? served.p99 / echoed.p99 : 0;
    std::printf("ratio to the echo: throughput %.2f (goal >= 0.30), 99th percentile %.1f (goal <= 20)\n", throughput,
                tail);
    return echoed.ok && served.ok;
}
} // namespace

int main()
{
    peer_sockets_start();
    // Baseline: the scripted test server echoing every frame.
    peer_script echo;
    echo.otherwise({peer_step::echo()}).keep_frames(false).backlog(256);
    peer_server baseline(echo);
    if (!baseline.start(0, 600000))
        return 1;
    const bool baseline_ok = run_round("loopback echo baseline", baseline.port(), false);
    baseline.stop();

    const std::string database = (std::filesystem::temp_directory_path() / "kv-bench-gameserver.db").string();
    game_server server;
    if (!start_server(server, database))
        return 1;
    server.store().set_password_rounds(1); // the bench measures the lobby, not the hash
    for (int i = 0; i < clients; ++i)
        server.store().register_account("Club" + std::to_string(i), "c@example.org", "pw");
    const bool ok = run_round("game server lobby (200 clubs)", server.ports().lobby, true);
    server.stop();
    std::filesystem::remove(database);
    std::printf("%s\n", baseline_ok && ok ? "all lines delivered in order, every client finished" : "FAULTS");
    const bool requests_ok = run_requests();
    return baseline_ok && ok && requests_ok ? 0 : 1;
}
