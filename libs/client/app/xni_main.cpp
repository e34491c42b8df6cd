/*
 * Runs the game client through hooks that share one main_program, reached through program(),
 * instead of passing state to each other. Set-up comes first, because it opens the pack and stores
 * the manual's path, which is empty until then. Init hands the windows, scene and renderer to the
 * shell, and each frame moves the application's time before the shell runs. On exit the shell is
 * released before the exit action starts another program or page.
 */
#include "libs/client/app/xni_main.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/app/xni_app_platform.h"
#include "libs/client/startup/xni_program_files.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/system/QNVResult.h"

#define XNI_MAIN_SOURCE "Application/XNI_Main"

namespace
{
const int ICON_RESOURCE = 202;
const unsigned int EXTRA_WINDOW_STYLE = 0x8;
const char* const BUILD_DIRECTORY = "ShipRelease";

// The program's shell and what its hooks remember between calls.
struct main_program
{
    c_m3d_app shell;
    std::string manual_path;
    bool crash_test = false;
};

main_program& program()
{
    // Process-wide: the framework calls the hooks with no argument of the program's own.
    static main_program instance;
    return instance;
}
} // namespace

c_m3d_app& xni_main_shell()
{
    return program().shell;
}

// Only builds names and touches no file; a missing pack shows when set-up tries to open it.
xni_resource_paths xni_main_resource_paths(const std::string& program_path)
{
    xni_resource_paths paths;
    paths.pack = xni_program_folder_file(program_path, "Kickvale.dat");
    paths.loose_files = xni_program_folder_file(program_path, BUILD_DIRECTORY) + "\\";
    paths.manual = xni_program_folder_file(program_path, "manual.htm");
    return paths;
}

const std::string& xni_main_manual_path()
{
    return program().manual_path;
}

QNVString& xni_main_build_directory(QNVString& out)
{
    out = BUILD_DIRECTORY;
    return out;
}

int xni_main_setup_resources(c_xni_app* app)
{
    // Without an application the window stays null, and both window calls below then do nothing.
    void* main_window = app ? app->GetWindowDescription()->m_pvMainWindow : nullptr;
    xni_set_window_icon(main_window, NiApplication::GetInstanceHandle(), ICON_RESOURCE);
    const xni_resource_paths paths = xni_main_resource_paths(KvPlatform::ProgramPath());
    // Stored before the pack is opened, so the manual can be found even when the pack cannot.
    program().manual_path = paths.manual;
    // Without the pack, data files are found only as loose files.
    if (!NiFile::OpenPack(paths.pack.c_str(), paths.loose_files.c_str(), nullptr))
        xni_error_msg(" %s(%d) : error : failed to open virtual file\n", XNI_MAIN_SOURCE, __LINE__);
    xni_add_window_style(main_window, EXTRA_WINDOW_STYLE);
    // A pack that did not open is logged but does not fail the set-up.
    return 0;
}

int xni_main_init(c_xni_app* app)
{
    if (!app)
        return kFailure;
    NiWindowDescription* windows = app->GetWindowDescription();
    // In full screen the main window is also the render window, so the shell gets that one.
    void* render_window = app->m_bFullscreen ? windows->m_pvMainWindow : windows->m_pvRenderWindow;
    if (xni_main_shell().init(app, NiApplication::GetInstanceHandle(), render_window, app->GetScene(),
                              app->GetRenderer()) != 0)
    {
        xni_error_msg(" %s(%d) : error : failed to initialize the application\n", XNI_MAIN_SOURCE, __LINE__);
        return kFailure;
    }
    return 0;
}

int xni_main_frame(c_xni_app* app)
{
    if (program().crash_test)
    {
        // Volatile keeps the compiler from dropping the write.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (app)
        app->advance_time(1);
    // Any non-zero result of the shell's frame becomes 1, the request to end.
    return xni_main_shell().frame() != 0 ? 1 : 0;
}

// Only chooses the action and starts nothing, so the choice can be checked without opening a page
// or program; xni_main_exit carries it out.
xni_exit_action xni_main_exit_action(int state_id, const xni_run_context& run)
{
    xni_exit_action action;
    if (state_id == M3D_STATE_OPEN_WEBSITE)
        action.file = xni_get_region_web_host(xni_get_current_region(run));
    else if (state_id == M3D_STATE_UPDATE_RESTART)
    {
        // By its full path: a program of that name elsewhere on the search path is never run.
        action.file = xni_launcher_path();
        action.parameters = "-u";
    }
    return action;
}

int xni_main_exit(const xni_run_context& run)
{
    xni_debug_msg("Releasing application\n");
    xni_main_shell().release(0);
    xni_debug_msg("Done\n");
    // The state id is read after release(0), so the shell's release has to leave the current id in
    // place.
    const xni_exit_action action = xni_main_exit_action(xni_main_shell().get_current_id(), run);
    // An empty file means there is nothing to start, and the exit then counts as a success.
    if (!action.file.empty() && !KvPlatform::OpenDocument(action.file.c_str(), action.parameters.c_str()))
    {
        xni_error_msg(" %s(%d) : error : could not open <%s>\n", XNI_MAIN_SOURCE, __LINE__,
                      action.file.c_str());
        return kFailure;
    }
    return 0;
}

int xni_main_release_resources(c_xni_app*)
{
    xni_debug_msg("Releasing resource\n");
    NiFile::ClosePack();
    xni_debug_msg("Done\n");
    return 0;
}

void xni_main_set_crash_test(bool on)
{
    program().crash_test = on;
}
