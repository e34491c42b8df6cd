// TApplication: the program's forms and message loop. The first form created is the
// main form: Run shows it and loops until it closes or Terminate is called, then
// deletes the forms, newest first. One idle handler runs whenever the message queue
// is empty; it may ask to be called again at once (aDone = false), else the loop
// waits for the next message.
#pragma once

#include "libs/forms/FormsTypes.h"
#include "libs/forms/TForm.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <string>
#include <vector>

class TApplication
{
public:
    TApplication();

    // Registers the window classes and the common controls; safe to call again.
    void Initialize();
    const std::string& Title() const { return mTitle; }
    void SetTitle(const std::string& aTitle) { mTitle = aTitle; }
    // Full path of the program file, and its folder with a trailing '\'.
    std::string ExeName() const;
    std::string ExeFolder() const;

    // Constructs a form, stores it in aReference, then fires its OnCreate (so the
    // creation handler may already use aReference and every form made before it).
    template <class T>
    void CreateForm(T*& aReference)
    {
        T* form = new T();
        aReference = form;
        AddForm(form);
        form->DoCreate();
    }
    TForm* MainForm() const { return mForms.empty() ? nullptr : mForms.front(); }

    // Shows the main form and runs the message loop until the end; deletes the forms.
    void Run();
    // Handles every pending message, then returns.
    void ProcessMessages();
    // Ends the message loop (Run returns once the current message is handled).
    void Terminate();
    bool Terminated() const { return mTerminated; }
    // Fires OnDestroy of every form and deletes them, newest first.
    void DestroyForms();

    // The standard error box for an error nobody handled: its text under the title (or
    // "Error"), logged instead in unattended runs (NiMessageBox). Handlers that throw
    // while the loop dispatches them end here and the loop goes on.
    void ShowException(const std::string& aText);
    // ShowException for the error being handled; call only inside a catch block. The text
    // is that of a standard exception, a general one for anything else.
    void HandleException();

    // The one idle handler; assign nullptr to remove it (also from inside it).
    TIdleEvent OnIdle;

    // Internal: forms register and unregister themselves.
    void AddForm(TForm* aForm);
    void RemoveForm(TForm* aForm);

private:
    // Runs the idle handler once; true when it wants to be called again at once.
    bool DoIdle();

    std::string mTitle;
    std::vector<TForm*> mForms;
    bool mTerminated;
};

extern TApplication* Application;
