// TMemo: a multi-line text box (read-only by default, vertical scroll bar).
// Line breaks may be given as "\n"; they are shown as line breaks.
#pragma once

#include "libs/forms/TControl.h"

class TMemo : public TControl
{
public:
    explicit TMemo(TWinControl* aParent);

    // The text, with line breaks as "\r\n" when read back.
    std::string Text() const { return Caption(); }
    void SetText(const std::string& aText);
    bool ReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool aReadOnly);

protected:
    TMemo(TWinControl* aParent, const char* aClassName);
    bool ReflectedMessage(TMessage& aMessage) override;

private:
    bool mReadOnly;
};
