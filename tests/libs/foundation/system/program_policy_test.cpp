/*
 * Checks how the chosen program changes the behaviour of strings and lists. The choice is global
 * state, so the cases switch it through ProgramForCase, whose destructor restores the earlier
 * program when the scope ends. Strings made under one program stay usable under another.
 */
#include <doctest/doctest.h>

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/system/QNVProgramPolicy.h"
#include "libs/foundation/text/QNVString.h"

namespace
{
// Chooses a program for one case and puts the previous one back.
struct ProgramForCase
{
    // The initializer reads the current program before the body replaces it; saving afterwards
    // would record the new program and restore nothing.
    explicit ProgramForCase(QNVProgram aProgram)
        : mPrevious(QNVCurrentProgram())
    {
        QNVSetProgram(aProgram);
    }
    ~ProgramForCase() { QNVSetProgram(mPrevious); }
    QNVProgram mPrevious;
};
} // namespace

TEST_SUITE("program policy")
{
    TEST_CASE("each program chooses its empty strings and index checks")
    {
        struct Case
        {
            QNVProgram program;
            bool privateEmpty;
            bool checksStop;
        };
        const Case cases[] = {{QNVProgram::GameClient, false, false},
                              {QNVProgram::Launcher, true, false},
                              {QNVProgram::Runner, false, true}};
        for (const Case& c : cases)
        {
            CAPTURE(static_cast<int>(c.program));
            ProgramForCase chosen(c.program);
            CHECK(QNVCurrentProgram() == c.program);
            CHECK(QNVPrivateEmptyStrings() == c.privateEmpty);
            CHECK(QNVIndexChecksStop() == c.checksStop);
        }
    }

    TEST_CASE("the launcher gives every empty string a representation of its own")
    {
        QNVString shared; // made before the switch: the shared representation
        {
            ProgramForCase launcher(QNVProgram::Launcher);
            QNVString a;
            QNVString b("");
            // A zero-length substring is an empty string reached by another path, and it must get
            // its own representation too.
            QNVString c = QNVString("abc").SubString(1, 0);
            CHECK(a.mData != b.mData);
            CHECK(a.mData != c.mData);
            CHECK(a.mData != shared.mData);
            CHECK(a.mData->RefCount == 1);
            CHECK(a.c_str()[0] == 0);
            QNVString copy(a); // a copy still shares until it changes
            CHECK(copy.mData == a.mData);
            copy += "x";
            CHECK(copy == "x");
            CHECK(a.IsEmpty());
            shared = a; // strings of both kinds mix freely
            CHECK(shared.IsEmpty());
        }
        // The launcher's scope has ended, so the restored program decides here, and two new empty
        // strings share one representation again.
        QNVString d;
        QNVString e;
        CHECK(d.mData == e.mData);
    }

    TEST_CASE("without the runner's checks a bad index answers quietly")
    {
        ProgramForCase game(QNVProgram::GameClient);
        QNVList list;
        list.Add(nullptr);
        CHECK(list.Get(5) == nullptr);
        CHECK(list.Get(-1) == nullptr);
        QNVString text("ab");
        // Position 7 lies past the two characters, so nothing is deleted and the text stays as it
        // was.
        text.Delete(7, 1);
        CHECK(text == "ab");
    }
}
