// TFormStart: the start page. The user picks the graphic quality (High, Medium, Low)
// and full screen; the choice goes into the game client's settings files and the
// game client is started, or brought to the front when it already runs, and the
// launcher ends. Small desktops force full screen.
#pragma once

#include "libs/launcher/DisplayMode.h"
#include "libs/launcher/QualityChoice.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"

class TFormMain;

class TFormStart : public TPageForm
{
public:
    TFormStart();

    TPanel* PanelStart;
    TStaticText* TextHeader;
    TMemo* MemoHelp;
    TButton* BtnHigh;
    TButton* BtnMedium;
    TButton* BtnLow;
    TButton* BtnExit;
    TCheckBox* ChckBxScherm; // full screen

    // Moves the page into the main window's page area.
    void PlaceIn(TFormMain& aMain);

    void FormShow() override;
    void FormHide() override;
    void BtnHighClick() { ChooseQuality(Quality::High); }
    void BtnMediumClick() { ChooseQuality(Quality::Medium); }
    void BtnLowClick() { ChooseQuality(Quality::Low); }
    void BtnExitClick();
    void ChckBxSchermClick();

    // [SettingsDialog] Full: -1 nothing stored, 0 windowed, 1 full screen.
    int Full() const { return mFull; }
    DesktopKind Desktop() const { return mDesktop; }
    bool LargeDesktop() const { return mDesktop == DesktopKind::Large; }

private:
    void FormCreate();
    // The stored choice, the desktop, and the full-screen box from both.
    void SetupFromSettings();
    void ReadFullScreenSetting();
    void DetectLargeDesktop();
    void SetupFullScreenBox();
    void WriteFullScreenSetting();
    void WriteMusicSetting();
    // Writes the choice, then starts (or brings forward) the game client.
    void ChooseQuality(Quality aQuality);
    // True when the game client runs or was started; a failed start is shown on the
    // page and logged, and the launcher stays open.
    bool StartGame();

    TFormMain* mMain;
    int mFull;
    DesktopKind mDesktop;
};

extern TFormStart* FormStart;
