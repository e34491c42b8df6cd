// The program's run routine: the application object is made from the start-up settings, its
// window opened and its message loop run; at the end the engine objects left over are
// reported in "xni_debug2.txt".
#include "libs/client/app/c_xni_app.h"
#include "libs/client/app/xni_run_app.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "libs/client/startup/xni_internet_check.h"
#include "libs/client/startup/xni_program_files.h"
#include "libs/client/startup/xni_startup_settings.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/PlatformFiles.h"

#include <cstdio>

#define XNI_APP_SOURCE "Engines/Xni_App"

namespace
{
// Process-wide: one application per process (the framework's window class and message loop).
c_xni_app* g_instance = nullptr;

// The main window's style: a pop-up with a caption bar, without the framework's system menu
// and minimise box (full screen keeps the bare pop-up).
const unsigned int MAIN_WINDOW_STYLE = 0x80C00000;

// The report log: lines appended to "xni_debug2.txt" in the current folder.
void report(const char* text)
{
    FILE* file = KvPlatform::OpenFile("xni_debug2.txt", "a", KvPlatform::kShareDenyNone);
    if (!file)
        return;
    std::fputs(text, file);
    std::fclose(file);
}
} // namespace

c_xni_app* xni_get_app_instance(xni_run_context& run, const char* caption, int width, int height, int depth,
                                int quality)
{
    if (g_instance)
    {
        xni_debug_msg("Referencing existing instance\n");
        return g_instance;
    }
    xni_debug_msg("Checking Internet connection\n");
    xni_check_internet(run);
    xni_debug_msg("Getting instance\n");
    g_instance = new c_xni_app(caption, width, height, depth, quality);
    g_instance->GetWindowDescription()->m_uiStyle = MAIN_WINDOW_STYLE;
    return g_instance;
}

c_xni_app* xni_create_app(xni_run_context& run)
{
    xni_window_settings window;
    xni_read_startup_settings(window, run);
    c_xni_app* app =
        xni_get_app_instance(run, window.caption, window.width, window.height, window.depth, window.quality);
    if (app)
        app->set_run_context(&run);
    return app;
}

void xni_report_leaks(unsigned int initial, unsigned int final_count)
{
    char line[200];
    std::snprintf(line, sizeof(line), "[Nimbus NiRefObject counts:  initial = %u, final = %u. ]\n", initial,
                  final_count);
    report(line);
    if (final_count > initial)
    {
        std::snprintf(line, sizeof(line), " %s - Application is leaking %u objects\n\n", XNI_APP_SOURCE,
                      final_count - initial);
        report(line);
    }
}

int xni_run_app(void* instance, void*, char* command_line, int show, xni_run_context& run)
{
    const unsigned int initial = unsigned(NiRefObject::GetTotalObjectCount());
    if (command_line && *command_line)
        NiApplication::SetCommandLine(command_line);

    c_xni_app* app = xni_create_app(run);
    if (!app)
    {
        xni_show_init_failure(run);
        return XNI_RUN_FAILED;
    }
    NiApplication::SetInstanceHandle(instance);
    app->ApplyCommandLineSwitches();

    // A client that cannot start says so by its exit code (the reason is in the error log).
    int exit_code = XNI_RUN_FAILED;
    if (NiApplication::RegisterWindowClass() && app->GetWindowDescription()->CreateWindows(show, nullptr) &&
        app->Initialize())
        exit_code = NiApplication::MessageLoop();
    app->Terminate();
    delete app;
    g_instance = nullptr;

    xni_report_leaks(initial, unsigned(NiRefObject::GetTotalObjectCount()));
    return exit_code;
}
