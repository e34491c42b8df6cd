/*
 * Registers member functions under names and checks which calls a command text leads to. A
 * recorder notes each call with its arguments, so order and trimming can be compared as plain
 * strings.
 */
#include "libs/client/engines/dyn/app_command_executer.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// The two handlers answer differently, status against a fixed 7, so the result of execute also
// tells which one ran.
struct recorder
{
    std::vector<std::string> calls;
    int status = 0;
    int first(const std::string& arguments)
    {
        calls.push_back("first(" + arguments + ")");
        return status;
    }
    int second(const std::string& arguments)
    {
        calls.push_back("second(" + arguments + ")");
        return 7;
    }
};
} // namespace

TEST_CASE("command list: pieces are trimmed, comments and blank pieces skipped, each runs in order")
{
    recorder r;
    App_CommandExecuter table;
    table.add("a", &r, &recorder::first);
    table.add("d", &r, &recorder::first);
    table.add("b", &r, &recorder::first);
    // "a:1" runs with "1", "!b:2" is a comment, the blank piece is dropped, and "d" without a
    // colon runs with empty arguments.
    CHECK(table.run_list("a:1|!b:2| |d") == 0);
    CHECK(r.calls == std::vector<std::string>{"first(1)", "first()"});
    r.calls.clear();
    // Blanks and control characters around names and arguments go; a second ':' cuts the rest.
    CHECK(table.run_list("\t a : x y \r\n|x:1:2|a:1:2") == 0);
    CHECK(r.calls == std::vector<std::string>{"first(x y)", "first(1)"});
}

TEST_CASE("command execute: the entry added last wins, unknown names and empty entries answer 10000")
{
    recorder r;
    r.status = 3;
    App_CommandExecuter table;
    table.add("x", &r, &recorder::first);
    table.add("x", &r, &recorder::second);
    CHECK(table.execute("x:1") == 7);
    CHECK(r.calls == std::vector<std::string>{"second(1)"});
    CHECK(table.execute("X:1") == 10000); // names are case-sensitive
    CHECK(table.execute("") == 10000);
    table.add<recorder>("none", nullptr, &recorder::first);
    CHECK(table.execute("none:1") == 10000);
    table.clear();
    CHECK(table.count() == 0);
    CHECK(table.execute("x:1") == 10000);
}
