// TFormMain: the launcher's one visible window. A banner at the top, the information
// text below it (first start only) and the page area, which holds the start page or
// the update area. Reads the settings at creation and the language file when shown;
// follows the update flow: the window refuses to close while an update is being
// installed, and the flow's end shows the start page or ends the launcher.
#pragma once

#include "libs/launcher/LauncherSettings.h"
#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/update/UpdateTexts.h"

#include "libs/forms/Forms.h"

#include <functional>

class TFormMain : public TForm, public UpdateFlowObserver
{
public:
    // Pages of the page area.
    enum
    {
        kNoPage = -1,
        kStartPage = 0,
        kUpdateArea = 1
    };

    TFormMain();

    TPanel* Panel1; // white banner
    TImage* Image1;
    TLabel* Label1;
    TLabel* LabelVersion;
    TPanel* Panel2; // information text
    TMemo* MemoFirewall;
    TPanel* PanelPages; // 360 x 160, kept at the bottom of the window
    TBevel* Bevel1;
    TBevel* Bevel3;

    // The start page and the update area register themselves at their creation.
    void RegisterPage(int aPage, TPageForm* aHandler);
    // Show handler of the new page, then hide handler of the old one.
    void SetMainPage(int aPage);
    int Page() const { return mPage; }
    // Nothing (more) to update: the start page, and the window may close.
    void ShowStartPage();
    void SetCanClose(bool aCanClose) { mCanClose = aCanClose; }
    // Follows the update flow from here on (the update area that owns it calls this).
    void ObserveFlow(UpdateFlow& aFlow);
    bool CanClose() const { return mCanClose; }

    const LauncherSettings& Settings() const { return mSettings; }
    bool ShowInfo() const { return mSettings.show_info; }
    // A text of the launcher's language section.
    QNVString Text(const char* aToken) const;
    UpdateTexts& Texts() { return mTexts; }
    const UpdateTexts& Texts() const { return mTexts; }

    // The update flow's stage: whether the window may close, the start page, the end.
    void StageChanged(UpdateStage aStage) override;

    // Ends the launcher (a button that leaves, or the hand-off to another program).
    void EndLauncher();
    bool Ended() const { return mEnded; }
    // Replaces the end of the program (tests stay running); null: the application ends.
    std::function<void()> OnEndLauncher;

    static constexpr int kInfoHeight = 288;
    static constexpr int kCompactHeight = 220;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ReadUpdateSettings();
    void LoadLanguageFile();
    // The built-in English texts behind the language file.
    void RegisterDefaultTexts();

    LauncherSettings mSettings;
    UpdateTexts mTexts;
    const UpdateFlow* mFlow;
    TPageForm* mPages[2];
    int mPage;
    bool mCanClose;
    bool mEnded;
};

extern TFormMain* FormMain;
