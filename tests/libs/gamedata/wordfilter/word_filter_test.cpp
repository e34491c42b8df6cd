/*
 * Loads word lists, one word per line, into a filter and compares masked texts with the expected
 * ones. Each character of a match becomes one star, so the text keeps its length.
 */
#include "libs/gamedata/wordfilter/c_word_filter.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

TEST_CASE("word filter masks listed words anywhere, case ignored")
{
    c_word_filter filter;
    // The two blanks after "trail" belong to the word, and the empty line must not become a word
    // that matches everywhere.
    TextStream words("abc\nLoser\nzap\n1337\n*star\n\ntrail  \nlongword\n");
    REQUIRE(filter.load(&words));
    struct Case
    {
        const char* text;
        const char* masked;
    };
    // Matches may lie inside longer words and follow each other directly: "LOSERS" keeps its S,
    // and "abcabc" is masked twice.
    const Case cases[] = {
        {"xAbCx", "x***x"},
        {"what a loser", "what a *****"},
        {"LOSERS", "*****S"},
        {"zap it", "*** it"},
        {"leet 1337 *star", "leet 1337 *star"}, // words not starting with a letter never apply
        {"trail here", "trail here"},           // the blanks are part of the word
        {"trail  here", "*******here"},
        {"longwor", "longwor"}, // a word longer than the rest of the text
        {"abcabc", "******"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.text);
        CHECK(filter.mask_text(c.text) == c.masked);
    }
}

TEST_CASE("word filter of the game data, and an empty or missing list")
{
    c_word_filter filter;
    TextStream source(ReadGameDataSource("wordfilter.dat"));
    REQUIRE(filter.load(&source));
    CHECK(filter.mask_text("you IDIOT") == "you *****");
    CHECK(filter.mask_text("zonked") == "****ed");
    CHECK(filter.mask_text("a fine match") == "a fine match");

    c_word_filter empty;
    TextStream nothing("");
    // An empty list loads and masks nothing, whereas a null stream is refused.
    CHECK(empty.load(&nothing));
    CHECK(empty.mask_text("idiot") == "idiot");
    CHECK_FALSE(empty.load(nullptr));
    CHECK(empty.mask_text("idiot") == "idiot");
}
