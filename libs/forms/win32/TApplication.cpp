/*
 * Runs the message loop and destroys the registered forms at its end. Run shows the main form,
 * handles messages until mTerminated is set, and calls OnIdle when the queue is empty. Errors
 * caught in window procedures and in the idle handler end in HandleException, which shows them in
 * a box.
 */
#include "libs/forms/TApplication.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <algorithm>
#include <exception>

namespace
{
TApplication gApplication;
}

TApplication* Application = &gApplication;

TApplication::TApplication()
    : mTerminated(false)
{
}

void TApplication::Initialize()
{
    FormsPlatform::Initialize();
}

std::string TApplication::ExeName() const
{
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : MAX_PATH);
}

std::string TApplication::ExeFolder() const
{
    return FormsPlatform::ProgramFolder();
}

void TApplication::AddForm(TForm* aForm)
{
    // Null and forms already listed are ignored, so DestroyForms meets each form once.
    if (aForm && std::find(mForms.begin(), mForms.end(), aForm) == mForms.end())
        mForms.push_back(aForm);
}

void TApplication::RemoveForm(TForm* aForm)
{
    mForms.erase(std::remove(mForms.begin(), mForms.end(), aForm), mForms.end());
}

void TApplication::Run()
{
    Initialize();
    if (TForm* main = MainForm())
        main->Show();
    while (!mTerminated)
    {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (message.message == WM_QUIT)
                mTerminated = true;
            else
            {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            continue;
        }
        // DoIdle answers true when the handler set done to false and wants another call at once;
        // otherwise the loop sleeps until a message comes. The second test covers a handler that
        // called Terminate.
        if (!DoIdle() && !mTerminated)
            WaitMessage();
    }
    DestroyForms();
    // The object may run again (tests run several applications in one program).
    mTerminated = false;
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            // WM_QUIT has been taken from the queue here, so the flag is what makes an outer Run
            // stop as well.
            mTerminated = true;
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TApplication::Terminate()
{
    mTerminated = true;
    // Wakes a loop that waits for the next message.
    PostMessageA(FormsPlatform::TimerWindow(), WM_NULL, 0, 0);
}

void TApplication::DestroyForms()
{
    while (!mForms.empty())
    {
        TForm* form = mForms.back();
        // OnDestroy runs while the form is still whole. The form leaves the list before it is
        // deleted, so RemoveForm in its destructor finds nothing to erase.
        form->DoDestroy();
        mForms.pop_back();
        delete form;
    }
}

bool TApplication::DoIdle()
{
    // A copy: the handler may replace or remove itself while it runs.
    TIdleEvent handler = OnIdle;
    if (!handler)
        return false;
    // Starts as true, so a handler that leaves it alone lets the loop wait.
    bool done = true;
    try
    {
        handler(nullptr, done);
    }
    catch (...)
    {
        HandleException();
        return false;
    }
    return !done;
}

void TApplication::ShowException(const std::string& aText)
{
    NiMessageBox(aText.c_str(), mTitle.empty() ? "Error" : mTitle.c_str());
}

void TApplication::HandleException()
{
    std::string text = "An unexpected error has occurred.";
    try
    {
        // Throws the current exception again to find out its type, so this method may be called
        // only inside a catch block.
        throw;
    }
    catch (const std::exception& error)
    {
        if (error.what() && *error.what())
            text = error.what();
    }
    catch (...)
    {
    }
    ShowException(text);
}
