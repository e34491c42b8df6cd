// TCheckBox: a check box with its caption. OnClick (of TControl) fires when the user
// toggles it and also whenever code changes Checked to a different state.
#pragma once

#include "libs/forms/TControl.h"

class TCheckBox : public TControl
{
public:
    explicit TCheckBox(TWinControl* aParent);

    bool Checked() const;
    void SetChecked(bool aChecked);
    // Toggles the state, as a click by the user does (OnClick fires once).
    void Click() override;

protected:
    bool ReflectedMessage(TMessage& aMessage) override;
};
