// Benchmark of the language table: loads a generated table of 20,000 texts in two
// languages from memory, then times 10,000 random GetText calls (one in ten for a
// key the table lacks) and prints the cost per call.
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point aStart)
{
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

volatile int gSink; // keeps results alive so the work is not optimised away

const int kSections = 200;
const int kTokensPerSection = 100; // 200 x 100 = 20,000 rows
const int kCalls = 10000;
} // namespace

int main()
{
    std::string table = "SECTION\tTOKEN\tEnglish\tDeutsch\r\n";
    for (int s = 0; s < kSections; ++s)
    {
        for (int t = 0; t < kTokensPerSection; ++t)
        {
            char row[160];
            std::snprintf(row, sizeof(row),
                          "section_%d\ttoken_%d\tEnglish text %d/%d\\n\tDeutscher Text %d/%d\r\n", s, t, s, t,
                          s, t);
            table += row;
        }
    }
    QNVMemoryStream stream;
    stream.Write(table.data(), static_cast<int>(table.size()));
    stream.Seek(0);

    QNVLanguages languages;
    Clock::time_point start = Clock::now();
    if (!languages.LoadFromStream(&stream))
    {
        std::printf("load failed: %s\n", languages.ErrorText().c_str());
        return 1;
    }
    double load = SecondsSince(start);
    std::printf("language table load, %d rows (%d bytes): %.1f ms\n", kSections * kTokensPerSection,
                static_cast<int>(table.size()), load * 1e3);
    languages.SelectLanguage("deutsch");

    // The keys are made before the clock starts, so only the lookups are timed.
    std::mt19937 random(12345);
    std::vector<QNVString> sections, tokens;
    for (int i = 0; i < kCalls; ++i)
    {
        int s = static_cast<int>(random() % kSections);
        int t = static_cast<int>(random() % kTokensPerSection);
        bool missing = i % 10 == 0;
        sections.push_back(QNVString::Format("SECTION_%d", s));
        tokens.push_back(QNVString::Format(missing ? "absent_%d" : "Token_%d", t));
    }

    start = Clock::now();
    int total = 0;
    for (int i = 0; i < kCalls; ++i)
        total += languages.GetText(sections[i], tokens[i]).Length();
    double lookups = SecondsSince(start);
    gSink = total;
    std::printf("GetText x %d on %d rows: %.1f ns/call (%.2f ms in all)\n", kCalls,
                kSections * kTokensPerSection, lookups * 1e9 / kCalls, lookups * 1e3);
    return 0;
}
