/*
 * Answers the settings manager's questions by forwarding them to the region functions and the
 * platform layer. The region answers go through run(), so they follow the run context set at the
 * time of the call; nothing is cached.
 */
#include "libs/client/app/m3d_settings_platform.h"

#include "libs/client/app/xni_main.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/foundation/platform/PlatformClock.h"
#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"

// Keeps the pointer, not a copy: the string must outlive this object, and later changes to it show
// in manual_path().
m3d_settings_platform::m3d_settings_platform(const std::string* manual_path)
    : m_manual_path(manual_path)
{
}

const xni_run_context& m3d_settings_platform::run() const
{
    // A shared static, because the function returns a reference that must stay valid after the
    // call.
    static const xni_run_context none; // region 0, never changed
    return m_run ? *m_run : none;
}

int m3d_settings_platform::current_region() const
{
    return xni_get_current_region(run());
}

QNVString m3d_settings_platform::current_language_code() const
{
    return xni_get_current_language_code(run());
}

QNVString m3d_settings_platform::current_region_world_host() const
{
    return xni_get_region_world_host(xni_get_current_region(run()));
}

void m3d_settings_platform::local_date(int& weekday, int& day, int& month) const
{
    // One clock reading fills all three values, so they belong to the same day even around
    // midnight.
    const KvPlatform::LocalTime now = KvPlatform::LocalTimeNow();
    weekday = now.weekday;
    day = now.day;
    month = now.month;
}

QNVString m3d_settings_platform::manual_path() const
{
    return (m_manual_path ? *m_manual_path : xni_main_manual_path()).c_str();
}

int m3d_settings_platform::check_path(const QNVString& path) const
{
    // As the run-time library's existence check answers: 0 or -1.
    return KvPlatform::PathAccessible(path.c_str(), 0) ? 0 : -1;
}

int m3d_settings_platform::shell_open(const QNVString& path)
{
    return KvPlatform::OpenDocumentShown(path.c_str());
}
