// The execute page: runs the script once from the idle handler, with the total and
// the current progress shown, then passes on to the error or the success page.
#pragma once

#include "libs/update_runner/pages/TRunnerPage.h"

#include "libs/foundation/text/QNVString.h"

class TFormScriptExecute : public TRunnerPage
{
public:
    TFormScriptExecute();

    TLabel* Header;
    TLabel* LabelTotal;
    TProgressBar* ProgressBarTotal;
    TLabel* LabelCurrent;
    TProgressBar* ProgressBarCurrent;

    void FormShow() override;
    void RunScriptOnIdle();
    void ReportTotalProgress(int aCurrent, int aCount);
    void ReportCurrentProgress(int aPosition, int aTotal, const QNVString& aText);

private:
    QNVString mPrefix;
};
