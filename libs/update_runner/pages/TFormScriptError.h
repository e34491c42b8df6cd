// The error page: the failure's message (also appended to "update_errors.txt"), a
// help link and the button that ends the runner.
#pragma once

#include "libs/update_runner/pages/TRunnerPage.h"

class TFormScriptError : public TRunnerPage
{
public:
    TFormScriptError();

    TLabel* Header;
    TRichEdit* MemoBox;
    TLabel* LabelWebHelp;
    TButton* BtnOk;

    void SetCode(int aCode) { mCode = aCode; }
    int Code() const { return mCode; }
    // Builds the message of a code, writes the failure report and shows the message.
    void FillScriptErrorPage(int aCode);
    void FormShow() override;

private:
    int mCode;
};
