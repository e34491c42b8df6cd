// m3d_settings_platform: what the settings manager asks of the program: the current region's
// row of the region table, the local date, and the manual beside the program, opened with the
// system's shell.
#pragma once

#include "libs/gamedata/settings/c_settings_services.h"

#include <string>

class m3d_settings_platform : public c_settings_platform
{
public:
    // The manual's full path; by default the one the resource set-up keeps.
    explicit m3d_settings_platform(const std::string* manual_path = nullptr);

    int current_region() const override;
    QNVString current_language_code() const override;
    QNVString current_region_world_host() const override;
    void local_date(int& weekday, int& day, int& month) const override;
    QNVString manual_path() const override;
    int check_path(const QNVString& path) const override;
    int shell_open(const QNVString& path) override;

private:
    const std::string* m_manual_path;
};
