# Sources that include an operating-system header (Win32, Winsock, the Windows C run-time
# headers io.h/direct.h/share.h) or minizip, directly or through a header of ours, and
# tests that need what the host platform face does not give (registry, windows, Winsock
# error numbers, Windows paths). Folders named win32/ (the Windows side of the platform face)
# are Windows-only as a whole. The host build leaves exactly these out; everything else of a host library or host test
# folder is compiled for Linux, so a new file that includes a Windows header either goes
# on this list or breaks the host build (never dropped silently). Paths are relative to
# the repository root.
set(KV_WINDOWS_ONLY_SOURCES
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

# kv_host_sources(<out> <folder>): every .cpp below <folder> (relative to the root) that
# is not Windows-only; host stand-ins (folders named host/) are included.
function(kv_host_sources out folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    set(kept)
    foreach(source ${found})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        if(NOT relative IN_LIST KV_WINDOWS_ONLY_SOURCES AND NOT relative MATCHES "/win32/")
            list(APPEND kept ${source})
        endif()
    endforeach()
    if(NOT kept)
        message(FATAL_ERROR "kv_host_sources: no host sources below ${folder}")
    endif()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()
