/*
 * Checks what the program works out from its own path, its run context and the last state id:
 * where its data lies and what to start at the very end. Most cases call the helpers directly. The
 * last one goes through the shared shell, whose state must be switched before the exit hook is
 * asked.
 */
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/text/QNVString.h"

#include <doctest/doctest.h>

TEST_CASE("hooks: the pack, the loose-file folder and the manual lie beside the program")
{
    const xni_resource_paths paths = xni_main_resource_paths("C:\\Games\\Kickvale\\KickvaleOnline.prg");
    // The pack keeps its own name: KickvaleOnline.prg gives Kickvale.dat, so only the folder comes
    // from the program's path.
    CHECK(paths.pack == "C:\\Games\\Kickvale\\Kickvale.dat");
    CHECK(paths.loose_files == "C:\\Games\\Kickvale\\ShipRelease\\");
    CHECK(paths.manual == "C:\\Games\\Kickvale\\manual.htm");

    QNVString folder;
    CHECK(xni_main_build_directory(folder) == "ShipRelease");
}

TEST_CASE("hooks: the last state id chooses what happens at the very end")
{
    // The web site of the run's region.
    xni_run_context run;
    for (const char* code : {"ENG", "FR", "DE"})
    {
        CAPTURE(code);
        const int region = xni_set_region(run, code);
        const xni_exit_action site = xni_main_exit_action(M3D_STATE_OPEN_WEBSITE, run);
        CHECK(site.file == xni_get_region_web_host(region));
        CHECK(site.parameters.empty());
    }
    // After the loop the run holds DE. A fresh context must give another site, or the answer would
    // not depend on the run at all.
    CHECK(xni_main_exit_action(M3D_STATE_OPEN_WEBSITE, run).file !=
          xni_main_exit_action(M3D_STATE_OPEN_WEBSITE, xni_run_context()).file);

    // The launcher by its full path beside this program, never by a bare name.
    const xni_exit_action update = xni_main_exit_action(M3D_STATE_UPDATE_RESTART, run);
    const std::string program = KvPlatform::ProgramPath();
    // The separator stays in the folder. Without one, npos + 1 wraps to 0, the folder is empty and
    // the size check below fails.
    const std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    CHECK(update.file == folder + "Kickvale.exe");
    CHECK(update.file.size() > std::string("Kickvale.exe").size());
    CHECK(update.parameters == "-u");

    // An empty file name means that nothing is started, also for the menu, which is no end state.
    for (int id : {M3D_STATE_QUIT, M3D_STATE_EXIT_15001, M3D_STATE_EXIT_16001, M3D_STATE_EXIT_17001,
                   M3D_STATE_FORCED_EXIT, M3D_STATE_MENU})
    {
        CAPTURE(id);
        CHECK(xni_main_exit_action(id, run).file.empty());
    }
}

TEST_CASE("hooks: the exit hook answers failure when the exit action cannot be started")
{
    c_m3d_app& shell = xni_main_shell();
    // The host has no system shell: the launcher cannot be started.
    shell.switch_state(M3D_STATE_UPDATE_RESTART);
    CHECK(xni_main_exit(xni_run_context()) == 10000);
    shell.switch_state(M3D_STATE_QUIT);
    CHECK(xni_main_exit(xni_run_context()) == 0);
}
