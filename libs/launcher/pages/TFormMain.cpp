/*
 * Runs the launcher's main window. The constructor builds the controls and sets the handlers;
 * creation reads the settings, and showing uses them to size the window, load the texts and open
 * the update area. Pages enter through RegisterPage and are switched by SetMainPage. Once
 * ObserveFlow has attached the update flow, its stages decide about closing, the start page and
 * the end of the program.
 */
#include "libs/launcher/pages/TFormMain.h"

#include "libs/launcher/LauncherFolder.h"
#include "libs/launcher/LauncherTexts.h"

#include "libs/update/UpdateProgram.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain()
    : mFlow(nullptr)
    , mPages{nullptr, nullptr}
    , mPage(kNoPage)
    , mCanClose(false)
    , mEnded(false)
{
    SetPosition(poScreenCenter);
    SetClientSize(360, kInfoHeight);

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 360, 56);
    Panel1->SetColor(clWhite);
    Image1 = new TImage(Panel1);
    Image1->SetBounds(8, 8, 40, 40);
    Label1 = new TLabel(Panel1);
    Label1->SetBounds(60, 10, 200, 22);
    Label1->Font()->SetBold(true);
    Label1->Font()->SetSize(12);
    Label1->SetCaption("Starter");
    LabelVersion = new TLabel(Panel1);
    LabelVersion->SetBounds(60, 34, 200, 16);
    Bevel1 = new TBevel(this);
    Bevel1->SetShape(bsTopLine);
    Bevel1->SetBounds(0, 56, 360, 2);

    Panel2 = new TPanel(this);
    Panel2->SetBounds(0, 58, 360, 68);
    MemoFirewall = new TMemo(Panel2);
    MemoFirewall->SetBounds(8, 4, 344, 60);
    MemoFirewall->SetReadOnly(true);
    Bevel3 = new TBevel(this);
    Bevel3->SetShape(bsTopLine);
    Bevel3->SetBounds(0, 126, 360, 2);

    PanelPages = new TPanel(this);
    // The client height is kInfoHeight here, so the panel ends exactly at the lower edge, and the
    // bottom anchor keeps it there when FormShow sets another height.
    PanelPages->SetBounds(0, kInfoHeight - 160, 360, 160);
    PanelPages->SetAnchors(akLeft | akBottom);

    OnCreate = [this](TComponent*) { FormCreate(); };
    OnShow = [this](TComponent*) { FormShow(); };
    OnClose = [this](TComponent*, TCloseAction& aAction)
    {
        // mCanClose starts as false, so a close request is refused until closing has been allowed.
        if (!mCanClose)
            aAction = caNone;
    };
    OnDestroy = [this](TComponent*) { FormDestroy(); };
}

void TFormMain::FormCreate()
{
    // Must happen before FormShow, which needs show_info and language_id.
    ReadUpdateSettings();
    // Without the picture the banner stays white.
    Image1->LoadFromFile((LauncherFolder() + kUpdateBannerFile).c_str());
}

void TFormMain::ReadUpdateSettings()
{
    mSettings = ReadLauncherSettings(LauncherFolder() + kLauncherIniFile);
}

void TFormMain::FormDestroy()
{
    ClearInfoSetting(LauncherFolder() + kLauncherIniFile);
}

void TFormMain::FormShow()
{
    // The page area keeps to the bottom edge: in the compact window it lies over the
    // information panel.
    SetClientHeight(mSettings.show_info ? kInfoHeight : kCompactHeight);
    PanelPages->BringToFront();
    // The language file and the default texts both have to be in place before the Text calls
    // below.
    LoadLanguageFile();
    RegisterDefaultTexts();
    // The update area opens, and with it the update check, before the texts below.
    SetMainPage(kUpdateArea);
    MemoFirewall->SetText(Text("info_firewall").c_str());
    SetCaption(Text("main_caption").c_str());
    Application->SetTitle(Text("main_caption").c_str());
    LabelVersion->SetCaption((QNVString("version ") + kLauncherVersion).c_str());
}

void TFormMain::LoadLanguageFile()
{
    mTexts.LoadLanguageFile(kUpdateLanguageFile, mSettings.language_id);
}

void TFormMain::RegisterDefaultTexts()
{
    RegisterLauncherDefaultTexts(mTexts);
}

QNVString TFormMain::Text(const char* aToken) const
{
    return mTexts.GetText(kLauncherSection, aToken);
}

void TFormMain::RegisterPage(int aPage, TPageForm* aHandler)
{
    // The page number serves as an index into mPages, so other numbers are ignored.
    if (aPage == kStartPage || aPage == kUpdateArea)
        mPages[aPage] = aHandler;
}

void TFormMain::SetMainPage(int aPage)
{
    SwitchPage(mPages, mPage, aPage);
}

void TFormMain::ShowStartPage()
{
    SetCanClose(true);
    SetMainPage(kStartPage);
}

void TFormMain::ObserveFlow(UpdateFlow& aFlow)
{
    // Only the address is kept, so the flow must outlive its use by this form.
    mFlow = &aFlow;
    aFlow.AddObserver(this);
}

void TFormMain::StageChanged(UpdateStage aStage)
{
    // The flow's answer is applied first; at the start page ShowStartPage then allows closing
    // whatever that answer was.
    if (mFlow)
        SetCanClose(mFlow->CanClose());
    if (aStage == UpdateStage::StartPage)
        ShowStartPage();
    else if (aStage == UpdateStage::Ended)
        EndLauncher();
}

void TFormMain::EndLauncher()
{
    // Set before the handler runs, so that code called from it already finds the launcher ended.
    mEnded = true;
    if (OnEndLauncher)
        OnEndLauncher();
    else
        Application->Terminate();
}
