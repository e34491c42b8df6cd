// The edit box and the memo box type and edit through one shared handling: the same keys and
// characters must do the same to both, whatever model each keeps its text in.
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// One typing control of a loaded test script, with what the table reads of it.
struct TypingSubject
{
    MenuFixture fixture;
    RecordingWindow window;
    c_control* box = nullptr;
    std::function<QNVString()> text;
    std::function<int()> column;
    std::string click; // the event Enter's linked button sends

    int changes() const
    {
        return static_cast<int>(std::count(window.events.begin(), window.events.end(), "change"));
    }
};

void load(TypingSubject& subject, const char* script)
{
    MenuFixture::WriteScript(script);
    REQUIRE(subject.fixture.Load(subject.window, script));
}

// The password box of the log-in form (Enter presses control 20).
void edit_box(TypingSubject& subject)
{
    load(subject, "menu_editbox.cml");
    auto* box = dynamic_cast<c_ctrl_editbox*>(subject.window.find_control(22, true));
    REQUIRE(box);
    box->set_text("abcd");
    subject.box = box;
    subject.text = [box]() { return box->get_text(); };
    subject.column = [box]() { return box->get_line().cursor(); };
    subject.click = "click 20";
}

// The message box of the message form (Enter presses control 31).
void memo_box(TypingSubject& subject)
{
    load(subject, "menu_memo.cml");
    auto* box = dynamic_cast<c_ctrl_memobox*>(subject.window.find_control(32, true));
    REQUIRE(box);
    box->set_text("abcd");
    subject.box = box;
    subject.text = [box]() { return box->get_text(); };
    subject.column = [box]() { return box->get_model().cursor_column(); };
    subject.click = "click 31";
}
} // namespace

TEST_CASE("edit box and memo box: one table of editing keys and characters for both")
{
    struct step
    {
        const char* what;
        int key;       // or 0
        int character; // when key is 0
        const char* text;
        int column;
        int changes;
    };
    const step steps[] = {
        {"home", 36, 0, "abcd", 0, 0},
        {"right", 39, 0, "abcd", 1, 0},
        {"backspace", 8, 0, "bcd", 0, 1},
        {"backspace at the start", 8, 0, "bcd", 0, 1},
        {"delete", 46, 0, "cd", 0, 1},
        {"end", 35, 0, "cd", 2, 0},
        {"left", 37, 0, "cd", 1, 0},
        {"a key of no meaning", 65, 0, "cd", 1, 0},
        {"typed at the cursor", 0, 'x', "cxd", 2, 1},
        {"a character no filter takes", 0, ';', "cxd", 2, 0},
        {"a code past 255", 0, 300, "cxd", 2, 0},
    };
    const std::pair<const char*, void (*)(TypingSubject&)> subjects[] = {{"edit box", edit_box},
                                                                         {"memo box", memo_box}};
    for (const auto& kind : subjects)
    {
        CAPTURE(kind.first);
        TypingSubject subject;
        kind.second(subject);
        subject.box->set_focus(true);
        for (const step& entry : steps)
        {
            CAPTURE(entry.what);
            subject.window.events.clear();
            CHECK(entry.key ? subject.box->on_key_down(entry.key) : subject.box->on_char(entry.character));
            CHECK(subject.text() == entry.text);
            CHECK(subject.column() == entry.column);
            CHECK(subject.changes() == entry.changes);
        }

        // Enter presses the linked button while it is enabled and leaves the text alone.
        subject.window.events.clear();
        CHECK(subject.box->on_key_down(13));
        CHECK(subject.window.events == std::vector<std::string>{subject.click});
        CHECK(subject.text() == "cxd");
    }
}
