// The page forms of the launcher and the runner: the page panel in its host, and the
// page switch's order of show and hide handlers.
#include "tests/libs/forms/FormsTestSupport.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace
{
std::string gCalls;

// A page that notes its show and hide handlers ("+1", "-1") and may switch on at once.
class TNotingPage : public TPageForm
{
public:
    TNotingPage(int aNumber, int aHeight)
        : Number(aNumber)
    {
        AddPagePanel(360, aHeight);
    }
    void FormShow() override
    {
        gCalls += "+" + std::to_string(Number);
        TPageForm::FormShow();
        // Called through a copy: the handler may clear OnShown, which would free it mid-call.
        std::function<void()> handler = OnShown;
        if (handler)
            handler();
    }
    void FormHide() override
    {
        gCalls += "-" + std::to_string(Number);
        TPageForm::FormHide();
    }
    void Place(TPanel* aHost) { MoveToHost(aHost); }

    int Number;
    std::function<void()> OnShown;
};
} // namespace

TEST_SUITE("forms")
{
    TEST_CASE("a page form's panel starts hidden, moves into its host and shows on top")
    {
        TForm* main = new TForm();
        TPanel* host = new TPanel(main);
        host->SetBounds(0, 60, 360, 160);
        TNotingPage* first = new TNotingPage(0, 160);
        TNotingPage* second = new TNotingPage(1, 128);
        REQUIRE(first->PagePanel() != nullptr);
        CHECK(first->PagePanel()->Parent() == first);
        CHECK_FALSE(first->PagePanel()->Visible());

        first->Place(host);
        second->Place(host);
        CHECK(first->PagePanel()->Parent() == host);
        CHECK(GetParent(first->PagePanel()->Handle()) == host->Handle());
        CHECK(first->PagePanel()->Left() == 0);
        CHECK(first->PagePanel()->Top() == 0);
        CHECK(first->PagePanel()->Width() == 360);
        CHECK(second->PagePanel()->Height() == 128);

        first->FormShow();
        CHECK(first->PagePanel()->Visible());
        CHECK(GetWindow(host->Handle(), GW_CHILD) == first->PagePanel()->Handle());
        second->FormShow();
        // The newest page lies on top: first among its host's children.
        CHECK(GetWindow(host->Handle(), GW_CHILD) == second->PagePanel()->Handle());
        second->FormHide();
        CHECK_FALSE(second->PagePanel()->Visible());

        delete first;
        delete second;
        delete main;
    }

    TEST_CASE("the page switch: new page shown first, then the old one hidden")
    {
        struct Case
        {
            const char* name;
            int start;         // current page before the switch
            int to;            // the page switched to
            int chain;         // the page the shown page switches on to at once (-1 none)
            const char* calls; // handlers in order
            int current;       // current page after the switch
        };
        const Case cases[] = {
            {"first page", -1, 0, -1, "+0", 0},
            {"another page", 0, 2, -1, "+2-0", 2},
            {"the same page again", 1, 1, -1, "+1", 1},
            {"a page number without a slot", 1, 3, -1, "", 1},
            {"a negative page number", 1, -2, -1, "", 1},
            {"an empty slot", 1, 0, -1, "-1", 0},
            {"a shown page switching on at once", 0, 1, 2, "+1+2-1-0", 2},
        };
        TNotingPage* one = new TNotingPage(1, 128);
        TNotingPage* two = new TNotingPage(2, 128);
        for (const Case& c : cases)
        {
            CAPTURE(c.name);
            TPageForm* pages[3] = {nullptr, one, two};
            if (std::string(c.name) != "an empty slot")
                pages[0] = new TNotingPage(0, 128);
            int current = c.start;
            one->OnShown = nullptr;
            if (c.chain >= 0)
                one->OnShown = [&]()
                {
                    one->OnShown = nullptr;
                    SwitchPage(pages, current, c.chain);
                };
            gCalls.clear();
            SwitchPage(pages, current, c.to);
            CHECK(gCalls == c.calls);
            CHECK(current == c.current);
            delete pages[0];
        }
        delete one;
        delete two;
    }
}
