// Events of the controls, driven by the window messages a user's actions produce.
#include "tests/libs/forms/FormsTestSupport.h"

#include <doctest/doctest.h>

#include <memory>

// Most cases send a message straight to a control's window. SendMessageA returns once the window
// procedure has run, so the counters can be checked on the next line; timers need the message loop
// pumped. Controls given an owner are freed with their form.
TEST_SUITE("forms")
{
    TEST_CASE("buttons and labels report clicks made on their windows")
    {
        std::unique_ptr<TForm> form(new TForm());
        TPanel* panel = new TPanel(form.get());
        panel->SetBounds(0, 0, 200, 100);
        TButton* button = new TButton(panel);
        button->SetBounds(10, 10, 80, 24);
        TLabel* label = new TLabel(panel);
        label->SetBounds(10, 50, 80, 16);
        label->SetCaption("link");

        int buttonClicks = 0, labelClicks = 0;
        TComponent* sender = nullptr;
        button->OnClick = [&](TComponent* aSender)
        {
            ++buttonClicks;
            sender = aSender;
        };
        label->OnClick = [&](TComponent*) { ++labelClicks; };

        // BM_CLICK makes the button act out a press and release, after which its parent window
        // gets BN_CLICKED. That parent is the panel here, so the click has to find its way from
        // the panel back to the button.
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        CHECK(buttonClicks == 1);
        CHECK(sender == button);
        // A label's click is made of a button-down and button-up pair. The point (2, 2) is in the
        // label's own client coordinates, well inside its 80 x 16 area, and the pair must count as
        // one click.
        SendMessageA(label->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(label->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        CHECK(labelClicks == 1);
        CHECK(buttonClicks == 1);
    }

    TEST_CASE("a label reports the pointer entering and leaving once each, and shows the hand")
    {
        std::unique_ptr<TForm> form(new TForm());
        TLabel* label = new TLabel(form.get());
        label->SetBounds(10, 10, 100, 16);
        int enters = 0, leaves = 0;
        // The handler reaches the label through its sender argument. The cast holds because this
        // handler is set on a TLabel.
        label->OnMouseEnter = [&](TComponent* aSender)
        {
            ++enters;
            TLabel* self = static_cast<TLabel*>(aSender);
            self->Font()->SetUnderline(true);
            self->SetCursor(crHandPoint);
        };
        label->OnMouseLeave = [&](TComponent* aSender)
        {
            ++leaves;
            TLabel* self = static_cast<TLabel*>(aSender);
            self->Font()->SetUnderline(false);
            self->SetCursor(crDefault);
        };

        // Two moves at different points inside the label: the first raises the enter event, the
        // second must not, so enters stays at 1.
        SendMessageA(label->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        SendMessageA(label->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
        CHECK(enters == 1);
        CHECK(leaves == 0);
        CHECK(label->Font()->Underline());
        // WM_SETCURSOR carries the window under the pointer in wParam, and the hit-test code and
        // mouse message in lParam. TRUE as the answer means the label chose the cursor itself and
        // the default handling stops there.
        LRESULT handled =
            SendMessageA(label->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(label->Handle()),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CHECK(handled == TRUE);

        // The second leave has no enter before it, so it must raise no event: leaves goes to 1 and
        // stays there.
        SendMessageA(label->Handle(), WM_MOUSELEAVE, 0, 0);
        SendMessageA(label->Handle(), WM_MOUSELEAVE, 0, 0);
        CHECK(enters == 1);
        CHECK(leaves == 1);
        CHECK_FALSE(label->Font()->Underline());
        CHECK(label->Cursor() == crDefault);
        // The pointer is not really there: the system's own leave report changes nothing.
        PumpFor(50);
        CHECK(leaves == 1);
    }

    TEST_CASE("a check box reports every change of its state, by the user or by code")
    {
        std::unique_ptr<TForm> form(new TForm());
        TCheckBox* box = new TCheckBox(form.get());
        box->SetBounds(10, 10, 120, 20);
        box->SetCaption("Full screen.");
        int clicks = 0;
        bool seen = false;
        box->OnClick = [&](TComponent*)
        {
            ++clicks;
            // Reading the state inside the handler shows whether the box stores its new state
            // before it raises the event.
            seen = box->Checked();
        };

        box->SetChecked(true);
        CHECK(clicks == 1);
        CHECK(seen); // the handler sees the new state
        box->SetChecked(true);
        CHECK(clicks == 1); // no change, no event
        box->SetChecked(false);
        CHECK(clicks == 2);
        CHECK_FALSE(seen);

        // The box is unchecked here. BM_CLICK turns it on as the third event, and Click() below
        // turns it off again as the fourth.
        SendMessageA(box->Handle(), BM_CLICK, 0, 0);
        CHECK(clicks == 3);
        CHECK(box->Checked());
        CHECK(seen);
        box->Click();
        CHECK(clicks == 4);
        CHECK_FALSE(box->Checked());

        // The box is unchecked at this point, so the SetChecked(true) below is a real change and
        // must raise the fifth event.
        box->SetEnabled(false);
        CHECK(IsWindowEnabled(box->Handle()) == FALSE);
        box->SetChecked(true); // code still changes a disabled box
        CHECK(clicks == 5);
    }

    TEST_CASE("a progress bar keeps its position within its range")
    {
        std::unique_ptr<TForm> form(new TForm());
        TProgressBar* bar = new TProgressBar(form.get());
        bar->SetBounds(10, 10, 200, 16);
        CHECK(bar->Min() == 0);
        CHECK(bar->Max() == 100);

        struct Case
        {
            int max, position, expected;
        };
        // Positions outside 0 to max are pulled to the nearer end: 150 of 100 gives 100, -5 gives
        // 0. The rows share one bar, and the maximum is set before the position so that the row's
        // own limit applies.
        const Case cases[] = {{100, 40, 40}, {100, 150, 100}, {100, -5, 0}, {300, 300, 300}};
        for (const Case& c : cases)
        {
            CAPTURE(c.position);
            bar->SetMax(c.max);
            bar->SetPosition(c.position);
            CHECK(bar->Position() == c.expected);
            // The window is asked as well, so the object's position and the one drawn cannot drift
            // apart.
            CHECK(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0) == c.expected);
        }

        // Position first, then a larger maximum (the progress reports do it in this order).
        bar->SetMax(100);
        // 150 is above the maximum of 100, yet it must come back once the maximum is 200. The bar
        // therefore has to remember the position asked for, not just the limited one.
        bar->SetPosition(150);
        bar->SetMax(200);
        CHECK(bar->Position() == 150);
        CHECK(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0) == 150);

        // Stepping by one stops at the maximum.
        bar->SetMax(3);
        bar->SetPosition(1);
        bar->SetStep(1);
        bar->StepIt();
        CHECK(bar->Position() == 2);
        // From 2 these two steps ask for 3 and then 4; the last must leave 3. The Windows control
        // by itself starts over from the minimum when a step passes the end.
        bar->StepIt();
        bar->StepIt();
        CHECK(bar->Position() == 3);
    }

    TEST_CASE("memo and rich edit show line breaks given as \\n and stay read-only")
    {
        std::unique_ptr<TForm> form(new TForm());
        TMemo* memo = new TMemo(form.get());
        memo->SetBounds(0, 0, 200, 60);
        TRichEdit* rich = new TRichEdit(form.get());
        rich->SetBounds(0, 70, 200, 60);
        rich->SetEnabled(false);

        // A multi-line edit window breaks lines at \r\n, so a bare \n has to be widened, while a
        // \r\n already there must not become \r\r\n.
        memo->SetText("first\nsecond\r\nthird");
        CHECK(memo->Text() == "first\r\nsecond\r\nthird");
        CHECK(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0) == 3);
        CHECK((GetWindowLongA(memo->Handle(), GWL_STYLE) & ES_READONLY) != 0);

        char className[64] = {};
        GetClassNameA(rich->Handle(), className, sizeof(className));
        CHECK(std::string(className) == "RichEdit20A");
        // Two \n in a row must keep the empty line between them, which makes three lines. The
        // control is already disabled, and text set by code must still arrive.
        rich->SetText("line one\n\nline three");
        CHECK(SendMessageA(rich->Handle(), EM_GETLINECOUNT, 0, 0) == 3);
        CHECK((GetWindowLongA(rich->Handle(), GWL_STYLE) & ES_READONLY) != 0);
        CHECK(IsWindowEnabled(rich->Handle()) == FALSE);
    }

    TEST_CASE("font styles reach the control's window")
    {
        std::unique_ptr<TForm> form(new TForm());
        TStaticText* header = new TStaticText(form.get());
        header->SetBounds(0, 0, 200, 20);
        // This may be null: WM_GETFONT answers so while a window uses the system font. That is why
        // bold gets its own null check before the two are compared.
        HFONT plain = reinterpret_cast<HFONT>(SendMessageA(header->Handle(), WM_GETFONT, 0, 0));
        header->Font()->SetBold(true);
        HFONT bold = reinterpret_cast<HFONT>(SendMessageA(header->Handle(), WM_GETFONT, 0, 0));
        REQUIRE(bold != nullptr);
        CHECK(bold != plain);
        LOGFONTA info = {};
        GetObjectA(bold, sizeof(info), &info);
        CHECK(info.lfWeight == FW_BOLD);
        CHECK(info.lfUnderline == FALSE);

        header->Font()->SetUnderline(true);
        // The handle is fetched again because a style change may give the window another font.
        // Bold must survive when underline is added.
        HFONT both = reinterpret_cast<HFONT>(SendMessageA(header->Handle(), WM_GETFONT, 0, 0));
        GetObjectA(both, sizeof(info), &info);
        CHECK(info.lfWeight == FW_BOLD);
        CHECK(info.lfUnderline != FALSE);
    }

    TEST_CASE("a timer fires while enabled and stops when disabled")
    {
        std::unique_ptr<TForm> form(new TForm());
        TTimer* timer = new TTimer(form.get());
        int ticks = 0;
        timer->SetEnabled(false);
        // The interval is set while the timer is off, so the 100 ms of pumping below, five
        // intervals long, must bring no tick.
        timer->SetInterval(20);
        timer->OnTimer = [&](TComponent* aSender)
        {
            CHECK(aSender == timer);
            // The timer is switched off from inside its own event. The later pumping leaves room
            // for a fourth tick, which must not come.
            if (++ticks == 3)
                timer->SetEnabled(false);
        };
        PumpFor(100);
        CHECK(ticks == 0);

        timer->SetEnabled(true);
        CHECK(PumpUntil([&]() { return ticks >= 3; }, 3000));
        PumpFor(100);
        CHECK(ticks == 3);
    }

    TEST_CASE("a deleted timer never fires")
    {
        int ticks = 0;
        // With no owner the timer is deleted by hand. It needs no SetEnabled call to run, so
        // deletion itself has to stop it; the 80 ms of pumping spans eight intervals.
        TTimer* timer = new TTimer(nullptr);
        timer->SetInterval(10);
        timer->OnTimer = [&](TComponent*) { ++ticks; };
        delete timer;
        PumpFor(80);
        CHECK(ticks == 0);
    }
}
