# Sources that include an operating-system header (Win32, Winsock, the Windows C run-time
# headers io.h/direct.h/share.h) or minizip, directly or through a header of ours, and
# tests that need what the host platform face does not give (registry, windows, Winsock
# error numbers, Windows paths). Folders named win32/ (the Windows side of the platform face)
# are Windows-only as a whole, as are the folders of KV_WINDOWS_ONLY_FOLDERS and the
# libraries and programs defined WINDOWS_ONLY. The host build leaves exactly these out
# (cmake/KvTargets.cmake); everything else of a library or test folder is compiled for
# Linux, so a new file that includes a Windows header either goes on this list or breaks
# the host build (never dropped silently). Paths are relative to the repository root.
set(KV_WINDOWS_ONLY_FOLDERS
    launcher/pages
    Sources/Tools/Patchrunner/pages
)
set(KV_WINDOWS_ONLY_SOURCES
    # the launcher's settings, texts, game start, downloads and archive installation
    launcher/lib/DisplayMode.cpp
    launcher/lib/GameClient.cpp
    launcher/lib/LauncherFolder.cpp
    launcher/lib/LauncherSettings.cpp
    launcher/lib/LauncherTexts.cpp
    launcher/lib/QualityChoice.cpp
    launcher/lib/WebLink.cpp
    launcher/download/ArchiveDownload.cpp
    launcher/download/UpdateCheckConnection.cpp
    launcher/download/c_network_download_http.cpp
    launcher/install/LauncherDisk.cpp
    launcher/install/RunnerStart.cpp
    launcher/install/TUnzip.cpp
    launcher/install/UnzipMemoryIo.cpp
    launcher/install/UpdateArchiveInstall.cpp
    # what launcher and runner share: the version file, failure log, texts and program paths
    update/UpdateErrorLog.cpp
    update/UpdateProgram.cpp
    update/UpdateTextFormat.cpp
    update/UpdateTexts.cpp
    update/UpdateVersion.cpp
    # the runner's work and its Win32 file operations (the host build has a stand-in in host/)
    Sources/Tools/Patchrunner/lib/TPatchrunner.cpp
    Sources/Tools/Patchrunner/lib/TScriptFilesWin32.cpp
    # tests that call Win32 or the Windows C run-time, or start Windows programs
    tests/engine/core/stream/nif_stream_test.cpp
    tests/engine/core/stream/scene_tool_test.cpp
    tests/engine/anim/data/scene_tool_keys_test.cpp
    tests/engine/anim/particles/scene_tool_particles_test.cpp
    tests/foundation/log/logging_test.cpp
    tests/foundation/pack/pack_test.cpp
    tests/foundation/platform/clock_test.cpp
    tests/foundation/platform/engine_services_test.cpp
    tests/foundation/platform/registry_test.cpp
    tests/foundation/platform/socket_test.cpp
    tests/platform/bass/wave_out_test.cpp
    tests/Sources/Client/Application/Sound/sound_registry_test.cpp
    tests/Sources/Client/Application/Startup/crash_guard_test.cpp
    tests/Sources/Client/Application/App/game_client_test.cpp
    tests/tools/datatool_test.cpp
    # tests that drive the launcher's windows or its Win32 downloads
    tests/launcher/download/download_test.cpp
    tests/launcher/install/install_test.cpp
    tests/launcher/lib/settings_texts_test.cpp
    tests/launcher/pages/screenshot_test.cpp
    tests/launcher/pages/script_test.cpp
    tests/launcher/pages/start_page_test.cpp
    tests/launcher/pages/update_check_test.cpp
    tests/launcher/pages/update_road_test.cpp
    # runner tests of its windows, its program and its file operations (Win32 on the host:
    # a stand-in that refuses every operation)
    tests/Sources/Tools/Patchrunner/runner_command_line_test.cpp
    tests/Sources/Tools/Patchrunner/runner_pages_test.cpp
    tests/Sources/Tools/Patchrunner/runner_program_test.cpp
    tests/Sources/Tools/Patchrunner/runner_result_test.cpp
    tests/Sources/Tools/Patchrunner/script_execute_test.cpp
)
