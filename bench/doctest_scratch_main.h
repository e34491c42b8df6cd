// The main of a benchmark written as doctest cases: the cases run in a fresh folder under the
// temporary folder (the screens they build write their logs and settings where they run),
// removed afterwards. The benchmark's source defines DOCTEST_CONFIG_IMPLEMENT before this.
#pragma once

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

inline int kv_bench_doctest_main(int argc, char** argv, const std::string& scratch_prefix)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path scratch =
        fs::temp_directory_path() /
        (scratch_prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(scratch);
    fs::current_path(scratch);
    doctest::Context context(argc, argv);
    const int result = context.run();
    fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return result;
}
