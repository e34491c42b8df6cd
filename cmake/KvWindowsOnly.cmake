# Sources that include an operating-system header (Win32, Winsock, the Windows C run-time
# headers io.h/direct.h/share.h), directly or through a header of ours, and
# tests that need what the host platform face does not give (registry, windows, Winsock
# error numbers, Windows paths). Folders named win32/ (the Windows side of the platform face)
# are Windows-only as a whole, as are the folders of KV_WINDOWS_ONLY_FOLDERS and the
# libraries and programs defined WINDOWS_ONLY. The host build leaves exactly these out
# (cmake/KvTargets.cmake); everything else of a library or test folder is compiled for
# Linux, so a new file that includes a Windows header either goes on this list or breaks
# the host build (never dropped silently). Paths are relative to the repository root.
set(KV_WINDOWS_ONLY_FOLDERS
    libs/launcher/pages
    libs/update_runner/pages
)
set(KV_WINDOWS_ONLY_SOURCES
    # the runner's work
    libs/update_runner/TPatchrunner.cpp
    # tests that call Win32 or the Windows C run-time, or start Windows programs
    tests/libs/engine/core/stream/nif_stream_test.cpp
    tests/libs/engine/core/stream/scene_tool_test.cpp
    tests/libs/engine/anim/data/scene_tool_keys_test.cpp
    tests/libs/engine/anim/particles/scene_tool_particles_test.cpp
    tests/libs/foundation/log/logging_test.cpp
    tests/libs/foundation/pack/pack_test.cpp
    tests/libs/foundation/platform/clock_test.cpp
    tests/libs/foundation/platform/engine_services_test.cpp
    tests/libs/foundation/platform/registry_test.cpp
    tests/libs/foundation/platform/socket_test.cpp
    tests/libs/bass/wave_out_test.cpp
    tests/libs/client/sound_manager/sound_registry_test.cpp
    tests/libs/client/startup/crash_guard_test.cpp
    tests/libs/client/app/game_client_test.cpp
    tests/tools/datatool_test.cpp
    # tests that drive the launcher's windows
    tests/libs/launcher/pages/screenshot_test.cpp
    tests/libs/launcher/pages/script_test.cpp
    tests/libs/launcher/pages/start_page_test.cpp
    tests/libs/launcher/pages/update_check_test.cpp
    tests/libs/launcher/pages/update_road_test.cpp
    # runner tests of its windows, its program and its file operations (Win32 on the host:
    # a stand-in that refuses every operation)
    tests/libs/update_runner/runner_command_line_test.cpp
    tests/libs/update_runner/runner_pages_test.cpp
    tests/libs/update_runner/runner_program_test.cpp
    tests/libs/update_runner/runner_result_test.cpp
    tests/libs/update_runner/script_execute_test.cpp
)
