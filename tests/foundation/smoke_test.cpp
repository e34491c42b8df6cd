/*
 * Fails the run unless the environment variable KV_UNATTENDED is exactly "1".
 */
#include <doctest/doctest.h>
#include <cstdlib>
#include <cstring>

TEST_CASE("the test harness runs unattended")
{
    const char* flag = std::getenv("KV_UNATTENDED");
    REQUIRE(flag != nullptr);
    CHECK(std::strcmp(flag, "1") == 0);
}
