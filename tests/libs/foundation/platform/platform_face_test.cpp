// The platform face's contract, written without any system header so that it holds for
// every implementation of the face.
#include <doctest/doctest.h>

#include "libs/foundation/platform/PlatformClock.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/platform/PlatformThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The stream is closed by its destructor on return, so the bytes are on disk before the caller
// looks at the file. Binary mode keeps line ends from being translated, and an existing file is
// replaced.
void MakeFile(const std::string& aName, const std::string& aBytes)
{
    std::ofstream out(aName.c_str(), std::ios::binary);
    out << aBytes;
}
} // namespace

TEST_SUITE("platform face")
{
    TEST_CASE("paths are completed against the current folder and files told from folders")
    {
        namespace fs = std::filesystem;
        fs::create_directories("face/sub");
        MakeFile("face/one.txt", "1");
        MakeFile("face/two.txt", "22");
        MakeFile("face/three.dat", "333");

        // The file does not exist: completing a path is work on the text and needs nothing on
        // disk. An empty or null name gives an empty result instead of the current folder.
        CHECK(KvPlatform::FullPath("face_name.txt") == (fs::current_path() / "face_name.txt").string());
        CHECK(KvPlatform::FullPath("").empty());
        CHECK(KvPlatform::FullPath(nullptr).empty());

        using KvPlatform::PathKind;
        CHECK(KvPlatform::KindOfPath("face/one.txt") == PathKind::File);
        CHECK(KvPlatform::KindOfPath("face/sub") == PathKind::Folder);
        CHECK(KvPlatform::KindOfPath("face/none.txt") == PathKind::Missing);
        // The answer describes the first entry that fits the pattern, so each pattern here fits a
        // single entry: "t*.dat" leaves out two.txt, and "su?" fits just the folder sub.
        CHECK(KvPlatform::KindOfFirstMatch("face/t*.dat") == PathKind::File);
        CHECK(KvPlatform::KindOfFirstMatch("face/su?") == PathKind::Folder);
        CHECK(KvPlatform::KindOfFirstMatch("face/*.none") == PathKind::Missing);
        CHECK(KvPlatform::PathAccessible("face/one.txt", 0));
        CHECK_FALSE(KvPlatform::PathAccessible("face/none.txt", 0));

        const std::string folder = (fs::path("face") / "").string(); // with its separator
        std::vector<std::string> names;
        REQUIRE(KvPlatform::ListFiles(folder, "*.txt", names));
        // The order in which a folder lists its files is not fixed, so the names are sorted before
        // the comparison.
        std::sort(names.begin(), names.end());
        CHECK(names == std::vector<std::string>{"one.txt", "two.txt"});
        // Emptied so that the check below speaks for the next call alone.
        names.clear();
        // The return value tells whether the pattern matched anything, the list which of the
        // matches were files. A caller that needs files must look at the list too, since true can
        // come with no names.
        CHECK(KvPlatform::ListFiles(folder, "su*", names)); // found, but only a folder
        CHECK(names.empty());
        CHECK_FALSE(KvPlatform::ListFiles(folder, "*.none", names));
        fs::remove_all("face");
    }

    TEST_CASE("an open file reports and changes its length")
    {
        FILE* file = KvPlatform::OpenFile("face_length.bin", "wb", KvPlatform::kShareDenyAll);
        REQUIRE(file != nullptr);
        CHECK(std::fwrite("0123456789", 1, 10, file) == 10);
        // Pushes the ten bytes out of the C library's buffer, so that the length asked for next
        // does not depend on whether buffered bytes are counted.
        std::fflush(file);
        CHECK(KvPlatform::FileLength(file) == 10);
        // Shortening takes effect on the open file; the size read by name after the close confirms
        // that the cut to 4 bytes stayed.
        CHECK(KvPlatform::SetFileLength(file, 4));
        CHECK(KvPlatform::FileLength(file) == 4);
        // A negative length is refused. For reading a length, -1 is the failure answer, as the
        // null file below shows.
        CHECK_FALSE(KvPlatform::SetFileLength(file, -1));
        std::fclose(file);
        CHECK(KvPlatform::FileLength(nullptr) == -1);
        CHECK(KvPlatform::OpenFile(nullptr, "rb", KvPlatform::kShareDenyNone) == nullptr);
        CHECK(std::filesystem::file_size("face_length.bin") == 4);
        std::filesystem::remove("face_length.bin");
    }

    TEST_CASE("a written file gets its times and attribute bits, and goes even when read-only")
    {
        namespace fs = std::filesystem;
        FILE* file = KvPlatform::OpenFile("face_stamped.bin", "wb", KvPlatform::kShareDenyAll);
        REQUIRE(file != nullptr);
        CHECK(std::fwrite("data", 1, 4, file) == 4);
        // The data must be written before the times are set. Bytes still buffered would go out at
        // fclose, and that write could replace the 2004 stamp with the current time.
        std::fflush(file);
        KvPlatform::LocalTime time;
        time.year = 2004;
        time.month = 6;
        time.day = 15;
        time.hour = 12;
        CHECK(KvPlatform::SetFileTimes(file, time));
        std::fclose(file);
        CHECK_FALSE(KvPlatform::SetFileTimes(nullptr, time));
        // Stamped in 2004: well over ten years before the file was written.
        const auto age = fs::file_time_type::clock::now() - fs::last_write_time("face_stamped.bin");
        CHECK(age > std::chrono::hours(24 * 365 * 10));

        // Asks the file system afresh on each call, so the same check serves before and after
        // every attribute change. The read-only bit shows up here as a missing owner write
        // permission.
        const auto writable = [] {
            return (fs::status("face_stamped.bin").permissions() & fs::perms::owner_write) != fs::perms::none;
        };
        CHECK(KvPlatform::SetFileAttributeBits("face_stamped.bin", KvPlatform::kFileReadOnly | KvPlatform::kFileArchive));
        CHECK_FALSE(writable());
        // The bits given replace the earlier ones: 0 takes read-only away again instead of adding
        // nothing.
        CHECK(KvPlatform::SetFileAttributeBits("face_stamped.bin", 0));
        CHECK(writable());
        // Set once more so that the removal below meets a read-only file, which a plain delete on
        // Windows refuses.
        CHECK(KvPlatform::SetFileAttributeBits("face_stamped.bin", KvPlatform::kFileReadOnly));
        CHECK(KvPlatform::RemoveFile("face_stamped.bin"));
        CHECK_FALSE(fs::exists("face_stamped.bin"));
        // Once the file is gone, both removing it and changing its bits report failure.
        CHECK_FALSE(KvPlatform::RemoveFile("face_stamped.bin"));
        CHECK_FALSE(KvPlatform::SetFileAttributeBits("face_stamped.bin", 0));
    }

    TEST_CASE("the clocks run forward and the program knows its path")
    {
        long long first = 0;
        long long second = 0;
        REQUIRE(KvPlatform::PerformanceCounter(first));
        REQUIRE(KvPlatform::PerformanceCounter(second));
        // Two readings in a row may fall on the same count, so equality is allowed.
        CHECK(second >= first);
        CHECK(KvPlatform::PerformanceFrequency() > 0);
        const unsigned int start = KvPlatform::MillisecondTimer();
        // Unsigned subtraction stays right when the timer wraps: from 0xFFFFFFF0 to 5 the
        // difference is 21.
        CHECK(KvPlatform::MillisecondTimer() - start < 1000u);
        CHECK(KvPlatform::KindOfPath(KvPlatform::ProgramPath().c_str()) == KvPlatform::PathKind::File);
        CHECK_FALSE(KvPlatform::CommandLine().empty());
    }

    TEST_CASE("the local time is the C library's, month from 1 and day of the week from Sunday")
    {
        auto library = [] {
            const std::time_t now = std::time(nullptr);
            // localtime returns a pointer to storage that later calls reuse, so the result is
            // copied at once.
            const std::tm local = *std::localtime(&now);
            KvPlatform::LocalTime time;
            // The C library counts years from 1900 and months from 0: 104 becomes 2004, and 11
            // becomes 12 for December. Its weekday already starts with Sunday as 0 and is taken
            // over unchanged.
            time.year = local.tm_year + 1900;
            time.month = local.tm_mon + 1;
            time.day = local.tm_mday;
            time.hour = local.tm_hour;
            time.minute = local.tm_min;
            time.second = local.tm_sec;
            time.weekday = local.tm_wday;
            return time;
        };
        // Puts the fields in a vector so that one comparison covers all seven and a failing check
        // can print them.
        auto fields = [](const KvPlatform::LocalTime& t) {
            return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
        };
        // Read between two readings of the library: it equals one of them, whichever second it fell in.
        const KvPlatform::LocalTime before = library();
        const KvPlatform::LocalTime now = KvPlatform::LocalTimeNow();
        const KvPlatform::LocalTime after = library();
        CAPTURE(fields(now));
        // The second may change between the readings. With before at 12:00:59 and after at
        // 12:01:00, either is right, but a mix such as 12:01:59 equals neither. The extra
        // parentheses are needed because doctest cannot take an || expression apart.
        CHECK((fields(now) == fields(before) || fields(now) == fields(after)));
        CHECK(now.month >= 1);
        CHECK(now.month <= 12);
    }

    TEST_CASE("a thread runs once per start and may let itself go from inside")
    {
        // Atomic because the started threads increment it while this thread reads it.
        std::atomic<int> runs{0};
        KvPlatform::Thread thread;
        CHECK_FALSE(thread.Started());
        REQUIRE(thread.Start([&runs] { ++runs; }));
        // The refusal holds until Join even if the first function has already returned, and the
        // refused function must not run; the count of 1 below shows both.
        CHECK_FALSE(thread.Start([&runs] { ++runs; })); // the first one was not joined yet
        thread.Join();
        CHECK_FALSE(thread.Started());
        CHECK(runs.load() == 1);

        // A thread that joins itself (a connection released from its own callback) is let
        // go instead of deadlocking; it can be started again afterwards.
        std::atomic<bool> joined{false};
        REQUIRE(thread.Start([&thread, &joined] {
            thread.Join();
            joined.store(true);
        }));
        // Gives up after 5000 sleeps of at least 1 ms, so a deadlocked self-join fails the checks
        // below instead of hanging the run.
        for (int waited = 0; !joined.load() && waited < 5000; ++waited)
            KvPlatform::SleepMs(1);
        CHECK(joined.load());
        CHECK_FALSE(thread.Started());
        REQUIRE(thread.Start([&runs] { ++runs; }));
        thread.Join();
        // One run from the first start and one from this last one; the refused start and the
        // self-joining thread add nothing.
        CHECK(runs.load() == 2);
    }

    TEST_CASE("a thread that lets itself go at once, before its start has returned, is let go")
    {
        // The new thread may run before the starting one has stored its handle.
        KvPlatform::Thread thread;
        int let_go = 0;
        // The outcome depends on which thread gets ahead, so one pass proves little. Repeating the
        // start on the same object gives the early self-join many chances to happen, and also
        // shows that each round leaves the object ready for another start.
        for (int i = 0; i < 300; ++i)
        {
            std::atomic<bool> joined{false};
            REQUIRE(thread.Start([&thread, &joined] {
                thread.Join();
                joined.store(true);
            }));
            for (int waited = 0; !joined.load() && waited < 5000; ++waited)
                KvPlatform::SleepMs(1);
            // A round counts when the inner Join returned and the object no longer reports a
            // started thread.
            let_go += joined.load() && !thread.Started() ? 1 : 0;
            // Clears a thread that was not let go, because the next round's Start would otherwise
            // be refused.
            if (thread.Started())
                thread.Join();
        }
        CHECK(let_go == 300);
    }
}
