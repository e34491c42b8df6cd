// Pages moved into a host panel, the main form's life and the application's loop.
#include "tests/libs/forms/FormsTestSupport.h"
#include "tests/libs/foundation/log/log_test_folder.h"

#include <doctest/doctest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> gLog;

// A page form: its panel moves into the host panel of the main form at creation.
class TTestPage : public TForm
{
public:
    TTestPage()
    {
        Page = new TPanel(this);
        Page->SetBounds(5, 5, 360, 128);
        Page->SetColor(clWhite);
        Page->Hide();
        Text = new TLabel(Page);
        Text->SetBounds(10, 10, 200, 16);
        OnCreate = [this](TComponent*) { gLog.push_back("page create"); };
        OnDestroy = [this](TComponent*) { gLog.push_back("page destroy"); };
    }
    TPanel* Page;
    TLabel* Text;
};

class TTestMain : public TForm
{
public:
    TTestMain()
    {
        SetClientSize(360, 288);
        PanelPages = new TPanel(this);
        PanelPages->SetBounds(0, 128, 360, 160);
        PanelPages->SetAnchors(akLeft | akBottom);
        OnCreate = [this](TComponent*) { gLog.push_back("main create"); };
        OnShow = [this](TComponent*) { gLog.push_back("main show"); };
        OnDestroy = [this](TComponent*) { gLog.push_back("main destroy"); };
    }
    TPanel* PanelPages;
};

TTestMain* gMain = nullptr;
TTestPage* gPage = nullptr;
} // namespace

TEST_SUITE("forms")
{
    TEST_CASE("a page panel moves into the host panel and is still deleted by its own form")
    {
        TTestMain* main = new TTestMain();
        TTestPage* page = new TTestPage();
        page->Page->SetParent(main->PanelPages);
        page->Page->SetLeft(0);
        page->Page->SetTop(0);

        CHECK(GetParent(page->Page->Handle()) == main->PanelPages->Handle());
        CHECK(page->Page->Parent() == main->PanelPages);
        RECT rect = {};
        GetWindowRect(page->Page->Handle(), &rect);
        POINT corner = {rect.left, rect.top};
        ScreenToClient(main->PanelPages->Handle(), &corner);
        CHECK(corner.x == 0);
        CHECK(corner.y == 0);

        page->Page->Show();
        page->Page->BringToFront();
        CHECK(IsWindowVisible(page->Page->Handle()) == FALSE); // the main form is hidden
        CHECK((GetWindowLongA(page->Page->Handle(), GWL_STYLE) & WS_VISIBLE) != 0);

        HWND pageWindow = page->Page->Handle();
        HWND labelWindow = page->Text->Handle();
        delete page; // the page goes with its own form, out of the host
        CHECK(IsWindow(pageWindow) == FALSE);
        CHECK(IsWindow(labelWindow) == FALSE);
        CHECK(IsWindow(main->PanelPages->Handle()) != FALSE);
        delete main;
    }

    TEST_CASE("deleting the host first leaves the moved page safe to delete")
    {
        TTestMain* main = new TTestMain();
        TTestPage* page = new TTestPage();
        page->Page->SetParent(main->PanelPages);
        HWND pageWindow = page->Page->Handle();
        delete main; // destroys the page's window with the host's
        CHECK(IsWindow(pageWindow) == FALSE);
        CHECK(page->Page->Handle() == nullptr);
        CHECK(page->Page->Parent() == nullptr);
        page->Page->SetCaption("ignored");
        delete page;
    }

    TEST_CASE("a bottom-anchored panel follows the client height of its form")
    {
        TTestMain* main = new TTestMain();
        CHECK(main->ClientWidth() == 360);
        CHECK(main->ClientHeight() == 288);
        CHECK(main->PanelPages->Top() == 128);
        main->SetClientHeight(220);
        CHECK(main->ClientHeight() == 220);
        CHECK(main->PanelPages->Top() == 60);
        CHECK(main->PanelPages->Height() == 160);
        RECT rect = {};
        GetWindowRect(main->PanelPages->Handle(), &rect);
        POINT corner = {rect.left, rect.top};
        ScreenToClient(main->Handle(), &corner);
        CHECK(corner.y == 60);
        main->SetClientHeight(288);
        CHECK(main->PanelPages->Top() == 128);
        delete main;
    }

    TEST_CASE("closing a form is refused while its close handler says so")
    {
        TTestMain* main = new TTestMain();
        bool canClose = false;
        main->OnClose = [&](TComponent*, TCloseAction& aAction)
        {
            if (!canClose)
                aAction = caNone;
        };
        main->SetPosition(poScreenCenter);
        main->Show();
        CHECK(IsWindowVisible(main->Handle()) != FALSE);
        SendMessageA(main->Handle(), WM_CLOSE, 0, 0);
        CHECK(IsWindowVisible(main->Handle()) != FALSE);
        canClose = true;
        CHECK(main->Close());
        CHECK(IsWindowVisible(main->Handle()) == FALSE);
        CHECK_FALSE(Application->Terminated()); // not the application's main form
        delete main;
    }

    TEST_CASE("the application creates forms in order, idles, ends on close and frees newest first")
    {
        gLog.clear();
        Application->Initialize();
        Application->SetTitle("Kickvale");
        Application->CreateForm(gMain);
        Application->CreateForm(gPage);
        REQUIRE(Application->MainForm() == gMain);

        int idleCalls = 0;
        Application->OnIdle = [&](TComponent*, bool& aDone)
        {
            // Asks to be called again at once, ten times, then removes itself.
            ++idleCalls;
            aDone = false;
            if (idleCalls == 10)
            {
                Application->OnIdle = nullptr;
                gLog.push_back("idle done");
            }
        };
        // The close comes once the idle handler is done: on a busy machine the first timer
        // message may come before the queue was ever empty. After 5 s it comes all the same.
        TTimer* closer = new TTimer(gMain);
        closer->SetInterval(50);
        int ticks = 0;
        closer->OnTimer = [&](TComponent*)
        {
            if (idleCalls < 10 && ++ticks < 100)
                return;
            gLog.push_back("close");
            gMain->Close();
        };
        Application->Run();

        CHECK(idleCalls == 10);
        const std::vector<std::string> expected = {"main create", "page create",  "main show",   "idle done",
                                                   "close",       "page destroy", "main destroy"};
        CHECK(gLog == expected);
        CHECK(Application->MainForm() == nullptr);
        CHECK_FALSE(Application->Terminated());
    }

    TEST_CASE("an idle handler that asks for more runs until it is satisfied")
    {
        gLog.clear();
        Application->CreateForm(gMain);
        int calls = 0;
        Application->OnIdle = [&](TComponent*, bool& aDone)
        {
            ++calls;
            aDone = calls >= 500; // continuous polling, no message needed in between
            if (aDone)
                Application->Terminate();
        };
        Application->Run();
        Application->OnIdle = nullptr;
        CHECK(calls == 500);
    }

    TEST_CASE("errors thrown by handlers go to the error box (logged unattended) and the loop goes on")
    {
        // The test main runs unattended: the box's text lands in the error log.
        LogTestFolder folder("unhandled_errors");
        gLog.clear();
        Application->SetTitle("Kickvale");
        Application->CreateForm(gMain);
        TButton* button = new TButton(gMain);
        button->SetBounds(10, 10, 80, 24);
        button->OnClick = [](TComponent*) { throw std::runtime_error("the click broke"); };

        int idleCalls = 0;
        Application->OnIdle = [&](TComponent*, bool&)
        {
            if (++idleCalls == 1)
                throw 42; // not a standard exception
            Application->OnIdle = nullptr;
        };
        int ticks = 0;
        TTimer* timer = new TTimer(gMain);
        timer->SetInterval(30);
        // The close waits for the idle handler's second call (a busy machine may deliver the
        // timer first); after about 5 s it comes all the same.
        timer->OnTimer = [&](TComponent*)
        {
            if (++ticks == 1)
            {
                SendMessageA(button->Handle(), BM_CLICK, 0, 0);
                throw std::runtime_error("the timer broke");
            }
            if (idleCalls < 2 && ticks < 170)
                return;
            gMain->Close();
        };
        Application->Run();
        Application->OnIdle = nullptr;

        CHECK(ticks >= 2); // the timer fired again after its error, and closed the form
        CHECK(idleCalls >= 2);
        std::string log = ReadWholeFile("xni_error.txt");
        CHECK(log.find("\"Kickvale\"") != std::string::npos);
        CHECK(log.find("the click broke") != std::string::npos);
        CHECK(log.find("the timer broke") != std::string::npos);
        CHECK(log.find("An unexpected error has occurred.") != std::string::npos);
        CHECK(Application->MainForm() == nullptr);
    }

    TEST_CASE("the program's folder and a bare ini name beside it")
    {
        std::string exe = Application->ExeName();
        std::string folder = Application->ExeFolder();
        REQUIRE_FALSE(folder.empty());
        CHECK(folder.back() == '\\');
        CHECK(exe.compare(0, folder.size(), folder) == 0);
        CHECK(exe.find("forms_tests") != std::string::npos);
    }
}
