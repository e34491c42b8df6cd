/*
 * Takes the player's quality and full-screen choice, stores it and hands over to the game client.
 * FormCreate reads the stored full-screen value and the desktop kind and sets the check box from
 * both; from then on mFull carries the choice until it is written. A quality button runs
 * ChooseQuality, which writes the settings, calls StartGame and ends the launcher if that
 * succeeds. PlaceIn has to run before the page is shown or clicked, because the captions, the
 * error text and the launcher's end go through mMain.
 */
#include "libs/launcher/pages/TFormStart.h"

#include "libs/launcher/GameClient.h"
#include "libs/launcher/LauncherFolder.h"
#include "libs/launcher/LauncherSettings.h"
#include "libs/launcher/pages/TFormMain.h"

#include "libs/update/UpdateErrorLog.h"
#include "libs/update/UpdateTextFormat.h"

TFormStart* FormStart = nullptr;

namespace
{
const char* const kEngineIniFile = "xni_app.ini";
const char* const kSoundKey = "Software\\Veltrum\\Kickvale\\Sound";
}

TFormStart::TFormStart()
    : mMain(nullptr)
    , mFull(-1)
    , mDesktop(DesktopKind::Small)
{
    PanelStart = AddPagePanel(360, 160);
    TextHeader = new TStaticText(PanelStart);
    TextHeader->SetBounds(8, 8, 344, 18);
    TextHeader->Font()->SetBold(true);
    MemoHelp = new TMemo(PanelStart);
    MemoHelp->SetBounds(8, 30, 344, 60);
    MemoHelp->SetReadOnly(true);
    ChckBxScherm = new TCheckBox(PanelStart);
    ChckBxScherm->SetBounds(8, 96, 200, 20);
    BtnHigh = new TButton(PanelStart);
    BtnHigh->SetBounds(8, 126, 80, 25);
    BtnMedium = new TButton(PanelStart);
    BtnMedium->SetBounds(94, 126, 80, 25);
    BtnLow = new TButton(PanelStart);
    BtnLow->SetBounds(180, 126, 80, 25);
    BtnExit = new TButton(PanelStart);
    BtnExit->SetBounds(272, 126, 80, 25);

    BtnHigh->OnClick = [this](TComponent*) { BtnHighClick(); };
    BtnMedium->OnClick = [this](TComponent*) { BtnMediumClick(); };
    BtnLow->OnClick = [this](TComponent*) { BtnLowClick(); };
    BtnExit->OnClick = [this](TComponent*) { BtnExitClick(); };
    // Has to be connected before FormCreate runs: SetupFullScreenBox counts on this handler to
    // copy the box's state into mFull.
    ChckBxScherm->OnClick = [this](TComponent*) { ChckBxSchermClick(); };

    OnCreate = [this](TComponent*) { FormCreate(); };
}

void TFormStart::FormCreate()
{
    SetupFromSettings();
}

void TFormStart::PlaceIn(TFormMain& aMain)
{
    mMain = &aMain;
    MoveToHost(aMain.PanelPages);
    aMain.RegisterPage(TFormMain::kStartPage, this);
}

void TFormStart::SetupFromSettings()
{
    // The first two calls fill mFull and mDesktop, which the third one combines, so it has to stay
    // last.
    ReadFullScreenSetting();
    DetectLargeDesktop();
    SetupFullScreenBox();
}

void TFormStart::ReadFullScreenSetting()
{
    TIniFile ini((LauncherFolder() + kLauncherIniFile).c_str());
    // The default of -1 keeps "nothing stored" apart from a stored 0 (windowed).
    mFull = ini.ReadInteger("SettingsDialog", "Full", -1);
}

void TFormStart::DetectLargeDesktop()
{
    DisplayMode mode;
    // A failed query is not handled here; its result goes to ClassifyDesktop, which picks the
    // desktop kind for that case too.
    bool read = QueryDisplayMode(mode);
    mDesktop = ClassifyDesktop(read, mode);
}

void TFormStart::SetupFullScreenBox()
{
    // The leading :: selects the free function; without it the name would mean this method, which
    // takes no arguments.
    FullScreenBox box = ::SetupFullScreenBox(mFull, mDesktop);
    // The box's change event stores the state in mFull, as a click would.
    ChckBxScherm->SetChecked(box.checked);
    ChckBxScherm->SetEnabled(box.enabled);
}

void TFormStart::ChckBxSchermClick()
{
    // Once this has run, mFull is 0 or 1 and no longer -1, so WriteFullScreenSetting will store
    // it.
    mFull = ChckBxScherm->Checked() ? 1 : 0;
}

void TFormStart::FormShow()
{
    // Drops the idle handler that an update page may have left, so the update flow is no longer
    // polled behind the start page.
    Application->OnIdle = nullptr;
    TPageForm::FormShow();
    BtnHigh->SetCaption(mMain->Text("button_high").c_str());
    BtnMedium->SetCaption(mMain->Text("button_medium").c_str());
    BtnLow->SetCaption(mMain->Text("button_low").c_str());
    BtnExit->SetCaption(mMain->Text("button_close").c_str());
    TextHeader->SetCaption(mMain->Text("start_header").c_str());
    MemoHelp->SetText(mMain->Text("start_help").c_str());
    ChckBxScherm->SetCaption(mMain->Text("start_screen").c_str());
}

void TFormStart::FormHide()
{
    TPageForm::FormHide();
}

void TFormStart::ChooseQuality(Quality aQuality)
{
    QNVString folder = LauncherFolder();
    TIniFile engine((folder + kEngineIniFile).c_str());
    engine.WriteInteger("App", "depth", QualityDepth(aQuality, ChckBxScherm->Checked()));
    TIniFile settings((folder + kLauncherIniFile).c_str());
    settings.WriteInteger("GRAPHICS", "QUALITY", QualityLevel(aQuality));
    // Low stores music as off; High and Medium leave the registry value as it is.
    if (aQuality == Quality::Low)
        WriteMusicSetting();
    // Everything is written before StartGame, so that a newly started client finds the new values.
    WriteFullScreenSetting();
    if (StartGame())
        mMain->EndLauncher();
}

void TFormStart::WriteMusicSetting()
{
    TRegistry registry;
    if (registry.OpenKey(kSoundKey, true))
        registry.WriteInteger("music_onoff", 0);
}

void TFormStart::WriteFullScreenSetting()
{
    // Still -1 means that nothing was stored and the box raised no change; the key is then left
    // out and the next start reads -1 again.
    if (mFull == -1)
        return;
    TIniFile ini((LauncherFolder() + kLauncherIniFile).c_str());
    ini.WriteInteger("SettingsDialog", "Full", mFull);
}

bool TFormStart::StartGame()
{
    // A running game counts as success and is tried first, so that no second client is started.
    if (BringGameWindowForward(LauncherFolder()))
        return true;
    int error = 0;
    if (StartGameClient(LauncherFolder(), error))
        return true;
    QNVString message = FormatUpdateText(mMain->Text("error_startgame"), "sd", kGameProgramFile, error);
    LogUpdateError("(ERROR) Starting the game:\n - %s\n", message.c_str());
    // The error replaces the help text until FormShow sets that again.
    MemoHelp->SetText(message.c_str());
    return false;
}

void TFormStart::BtnExitClick()
{
    mMain->EndLauncher();
}
