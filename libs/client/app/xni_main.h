// xni_main: the five hooks through which the application object runs the game client, and
// the one shell they own. Resource set-up opens the resource pack "Kickvale.dat" beside the
// program, with loose files in its "ShipRelease" folder taking precedence; initialisation
// starts the shell; the frame hook advances the clock and runs the shell's frame; the exit
// hook releases the shell and runs the exit action of the last state; resource release
// closes the pack.
#pragma once

#include <string>

class c_m3d_app;
class c_xni_app;
class QNVString;
struct xni_run_context;

int xni_main_setup_resources(c_xni_app* app);
// 0, or 10000 when the shell did not start.
int xni_main_init(c_xni_app* app);
// 1 when the program is to end, else 0.
int xni_main_frame(c_xni_app* app);
// 0, or 10000 when the exit action (for the run's region) could not be started.
int xni_main_exit(const xni_run_context& run);
int xni_main_release_resources(c_xni_app* app);
// The one shell, made on first use and kept until the process ends.
c_m3d_app& xni_main_shell();
// "ShipRelease".
QNVString& xni_main_build_directory(QNVString& out);

// The manual's path, set by the resource set-up.
const std::string& xni_main_manual_path();

// Where the resources of a program at that path are.
struct xni_resource_paths
{
    std::string pack;        // folder + "Kickvale.dat"
    std::string loose_files; // folder + "ShipRelease\"
    std::string manual;      // folder + "manual.htm"
};
xni_resource_paths xni_main_resource_paths(const std::string& program_path);

// What ends the program after the last state: a file opened by the system's shell with its
// parameters; none when the file is empty.
struct xni_exit_action
{
    std::string file;
    std::string parameters;
};
// 14001: the run's current region's web site; 18001: the launcher beside the program with "-u";
// any other id: none.
xni_exit_action xni_main_exit_action(int state_id, const xni_run_context& run);

// Test switch: the first frame writes through a null pointer (for the crash guard).
void xni_main_set_crash_test(bool on);
