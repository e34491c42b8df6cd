// Files beside the running program, named by their full path so that nothing of the same
// name elsewhere on the search path is taken instead.
#pragma once

#include <string>

// The folder of the program path (up to and including its last backslash or slash) and the
// name; the name alone for a path without a folder.
std::string xni_program_folder_file(const std::string& program_path, const char* name);
// The launcher, "Kickvale.exe" beside this program.
std::string xni_launcher_path();

struct xni_run_context;

// The initialisation-failure message of the run's current region (logged instead in
// unattended runs).
void xni_show_init_failure(const xni_run_context& run);
