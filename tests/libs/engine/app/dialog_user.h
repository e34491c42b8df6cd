// Shared by the device dialog tests: the texts of a list, and the user's part in a dialog played
// by a function while a scope lives (counting how often the dialog was shown).
#pragma once

#include "libs/engine/app/NiDeviceDialog.h"

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string> Texts(const std::vector<NiDeviceDialog::Entry>& kEntries)
{
    std::vector<std::string> kTexts;
    for (const NiDeviceDialog::Entry& kEntry : kEntries)
        kTexts.push_back(kEntry.m_kText);
    return kTexts;
}

template <class Dialog>
class DialogUser
{
public:
    explicit DialogUser(std::function<bool(Dialog&)> kUser)
    {
        User() = kUser;
        Shown() = 0;
        NiDeviceDialog::SetRunner(&Play);
    }
    ~DialogUser() { NiDeviceDialog::SetRunner(nullptr); }
    static int& Shown()
    {
        static int s_iShown = 0;
        return s_iShown;
    }

private:
    static std::function<bool(Dialog&)>& User()
    {
        static std::function<bool(Dialog&)> s_kUser;
        return s_kUser;
    }
    static bool Play(void*, NiDeviceDialog& kDialog)
    {
        ++Shown();
        kDialog.Open();
        return User()(static_cast<Dialog&>(kDialog));
    }
};
