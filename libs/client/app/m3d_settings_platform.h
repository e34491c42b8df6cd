// m3d_settings_platform: what the settings manager asks of the program: the row of the region
// table of the run's current region, the local date, and the manual beside the program, opened with the
// system's shell.
#pragma once

#include "libs/gamedata/settings/c_settings_services.h"

#include <string>

struct xni_run_context;

class m3d_settings_platform : public c_settings_platform
{
public:
    // The manual's full path; by default the one the resource set-up keeps.
    explicit m3d_settings_platform(const std::string* manual_path = nullptr);
    // The run whose region is read (none: region 0).
    void set_run_context(const xni_run_context* run) { m_run = run; }

    int current_region() const override;
    QNVString current_language_code() const override;
    QNVString current_region_world_host() const override;
    void local_date(int& weekday, int& day, int& month) const override;
    QNVString manual_path() const override;
    int check_path(const QNVString& path) const override;
    int shell_open(const QNVString& path) override;

private:
    const xni_run_context& run() const;

    const std::string* m_manual_path;
    const xni_run_context* m_run = nullptr;
};
