# The host build (Linux, clang): the libraries' code that includes no operating-system
# header, with the address and undefined-behaviour sanitizers; the doctest cases of those
# parts (the same test sources as the Windows test programs) and one libFuzzer target per
# reader of outside bytes (tests/fuzz). Which sources are Windows-only is listed in
# cmake/KvWindowsOnly.cmake; the platform face (foundation/platform/KvPlatform.h) has a
# POSIX side in foundation/platform/host/, and the runner's file interface a stand-in in
# its host/ folder; the Windows build leaves folders named host/ out.
# Configure with scripts/host-build.sh (build folder build-host/).

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The host build needs clang (Debian package clang): configure it with scripts/host-build.sh")
endif()

# KV_HOST_BENCH: the benchmarks whose code includes no operating-system header, built
# optimised and without the sanitizers (scripts/bench.sh --native, build folder
# build-bench-host/); no tests or fuzz targets then.
option(KV_HOST_BENCH "Host build of the OS-free benchmarks: -O2, no sanitizers, no tests" OFF)

include(CheckCXXSourceCompiles)
if(NOT KV_HOST_BENCH)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles("
#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }" KV_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT KV_HAVE_LIBFUZZER)
    message(FATAL_ERROR "libFuzzer and the sanitizer run-times not found: install the Debian package libclang-rt-14-dev")
endif()

find_path(KV_DOCTEST_INCLUDE doctest/doctest.h PATHS /usr/include NO_DEFAULT_PATH)
if(NOT KV_DOCTEST_INCLUDE)
    message(FATAL_ERROR "doctest not found: install the Debian package doctest-dev")
endif()
endif()

include(${PROJECT_SOURCE_DIR}/cmake/KvWindowsOnly.cmake)

# Every host object is built with the sanitizers and the fuzzer's coverage hooks; a fault
# stops the program at once (no recovery), so a test or a fuzz run fails on it.
if(KV_HOST_BENCH)
    add_compile_options(-Wall -Wextra -O2)
else()
set(KV_HOST_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${KV_HOST_SANITIZERS} -fsanitize=fuzzer-no-link -Wall -Wextra -g -O1)
add_link_options(${KV_HOST_SANITIZERS})
endif()

set(KV_GAME_DIR ${CMAKE_BINARY_DIR}/game)
file(MAKE_DIRECTORY ${KV_GAME_DIR})

enable_testing()

# kv_host_library(<name> [FOLDERS ...] [SOURCES ...] [DEPS ...])
function(kv_host_library name)
    cmake_parse_arguments(KV "" "" "FOLDERS;SOURCES;DEPS" ${ARGN})
    set(sources)
    foreach(folder ${KV_FOLDERS})
        kv_host_sources(found ${folder})
        list(APPEND sources ${found})
    endforeach()
    foreach(source ${KV_SOURCES})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${KV_DEPS})
endfunction()

kv_host_library(kv_host_foundation FOLDERS foundation)
target_compile_definitions(kv_host_foundation PUBLIC
    KV_SCRAMBLE_KEY=${KV_SCRAMBLE_KEY}
    KV_BLOWFISH_KEY="${KV_BLOWFISH_KEY}"
    KV_RUNNER_ACCESS="${KV_RUNNER_ACCESS}")
kv_host_library(kv_host_network FOLDERS network DEPS kv_host_foundation)
target_compile_definitions(kv_host_network PUBLIC KV_NET_SCRAMBLE_RULE=${KV_NET_SCRAMBLE_RULE})
kv_host_library(kv_host_engine_core FOLDERS engine/core DEPS kv_host_foundation)
kv_host_library(kv_host_engine_anim FOLDERS engine/anim DEPS kv_host_engine_core)
kv_host_library(kv_host_engine_render_common FOLDERS engine/render/common DEPS kv_host_engine_core)
kv_host_library(kv_host_engine_render_dx8 FOLDERS engine/render/dx8 DEPS kv_host_engine_render_common kv_host_engine_core kv_host_engine_anim)
kv_host_library(kv_host_engine_render_dx7 FOLDERS engine/render/dx7 DEPS kv_host_engine_render_common kv_host_engine_core kv_host_engine_anim)
# The application framework (its windows are win32/; host/ has none but a message queue).
kv_host_library(kv_host_engine_app FOLDERS engine/app DEPS kv_host_engine_render_dx8 kv_host_engine_render_dx7)
kv_host_library(kv_host_gamedata FOLDERS gamedata DEPS kv_host_foundation kv_host_network)
kv_host_library(kv_host_datatool SOURCES tools/datatool/DataTool.cpp DEPS kv_host_foundation)
kv_host_library(kv_host_match_engine FOLDERS Sources/Client/Engines/Football DEPS kv_host_engine_core kv_host_gamedata kv_host_network)
kv_host_library(kv_host_client_engines
    FOLDERS Sources/Client/Engines/Properties Sources/Client/Engines/Screen
            Sources/Client/Engines/Textures Sources/Client/Engines/Text Sources/Client/Engines/Shell
            Sources/Client/Engines/Scene Sources/Client/Engines/Lights Sources/Client/Engines/Geometry
            Sources/Client/Engines/Shadows Sources/Client/Engines/Ini Sources/Client/Engines/Camera
    DEPS kv_host_engine_anim kv_host_engine_core)
# The menus' control toolkit over the 2D layer and the settings manager.
kv_host_library(kv_host_client_menus FOLDERS Sources/Client/Engines/Menus DEPS kv_host_client_engines kv_host_gamedata)
# The asset forge (a build-machine program in both builds); here with its font rasteriser
# (FreeType, Debian libfreetype-dev, turns a font of Debian's into our readable glyph source).
# It writes the game folder's ascii set; its menu sounds are scrambled with the build's key.
find_package(Freetype)
if(NOT FREETYPE_FOUND)
    message(FATAL_ERROR "The host build's asset forge needs FreeType: install libfreetype-dev")
endif()
add_executable(assetforge tools/assetforge/main.cpp tools/assetforge/GlyphSetForge.cpp
    tools/assetforge/MenuSounds.cpp tools/assetforge/PictureForge.cpp platform/bass/KvBassWaveWriter.cpp
    tools/imageforge/ImageForge.cpp)
target_include_directories(assetforge PRIVATE ${PROJECT_SOURCE_DIR})
target_sources(assetforge PRIVATE tools/assetforge/FontRasteriser.cpp)
target_compile_definitions(assetforge PRIVATE KV_ASSETFORGE_FREETYPE KV_SCRAMBLE_KEY=${KV_SCRAMBLE_KEY})
target_link_libraries(assetforge PRIVATE Freetype::Freetype)
add_custom_command(OUTPUT ${KV_GAME_DIR}/ascii2.img
    COMMAND assetforge glyphs ${PROJECT_SOURCE_DIR}/data/fonts/ascii-dejavu-sans-13.txt ${KV_GAME_DIR}/ascii2.img
    DEPENDS assetforge ${PROJECT_SOURCE_DIR}/data/fonts/ascii-dejavu-sans-13.txt
    COMMENT "Game folder: ascii2.img")
add_custom_target(game_fonts ALL DEPENDS ${KV_GAME_DIR}/ascii2.img)
# The sound layer (its wave-output back end is win32/) and the sound system over it.
kv_host_library(kv_host_bass FOLDERS platform/bass)
kv_host_library(kv_host_client_sound FOLDERS Sources/Client/Engines/Sound DEPS kv_host_bass kv_host_client_engines kv_host_foundation)
kv_host_library(kv_host_client_sound_manager FOLDERS Sources/Client/Application/Sound DEPS kv_host_client_sound kv_host_engine_core)
# The menu manager over the toolkit, the pointer and the sound manager.
kv_host_library(kv_host_client_menu_manager FOLDERS Sources/Client/Application/Menus
    DEPS kv_host_client_menus kv_host_client_sound_manager)
# The menus' request and friends clients.
kv_host_library(kv_host_client_network FOLDERS Sources/Client/Application/Network DEPS kv_host_gamedata kv_host_network)
# The lobby client.
kv_host_library(kv_host_client_lobby FOLDERS Sources/Client/Application/Lobby DEPS kv_host_gamedata kv_host_network)
# What the application object stands on (start-up settings, region, internet check, keys;
# the crash guard's Win32 half stays out) and the application state interface.
kv_host_library(kv_host_client_app_startup FOLDERS Sources/Client/Application/Startup DEPS kv_host_client_engines)
kv_host_library(kv_host_client_app_states FOLDERS Sources/Client/Application/States DEPS kv_host_foundation)
# The application object, its hooks and the shell (windows, icon and system shell stay out).
kv_host_library(kv_host_client_app FOLDERS Sources/Client/Application/App
    DEPS kv_host_client_app_startup kv_host_client_app_states kv_host_client_menu_manager kv_host_engine_app
         kv_host_engine_anim kv_host_gamedata)
# The launcher's update flow and readers and the shared update rules they use; the rest of
# the launcher and the runner is windows and Win32.
kv_host_library(kv_host_launcher_readers
    SOURCES launcher/lib/UpdateList.cpp launcher/lib/UpdateFlow.cpp launcher/lib/FreeDiskSpace.cpp
            launcher/install/RunnerHandOff.cpp
            launcher/download/HttpDownloadText.cpp launcher/install/ArchiveEntryName.cpp
            update/RunnerCommandLine.cpp update/WebAddress.cpp
    DEPS kv_host_network)
kv_host_library(kv_host_runner_script
    SOURCES Sources/Tools/Patchrunner/lib/TScript.cpp
            Sources/Tools/Patchrunner/lib/TScriptCommand.cpp
            Sources/Tools/Patchrunner/lib/TScriptCommandCopyFile.cpp
            Sources/Tools/Patchrunner/lib/TScriptErrors.cpp
            Sources/Tools/Patchrunner/lib/TScriptFileCommands.cpp
            Sources/Tools/Patchrunner/lib/TScriptIniCommands.cpp
            Sources/Tools/Patchrunner/lib/TScriptPath.cpp
            Sources/Tools/Patchrunner/lib/RunnerTexts.cpp
            Sources/Tools/Patchrunner/lib/host/TScriptFilesHost.cpp
    DEPS kv_host_foundation)
# The match simulator (tools/matchsim), the determinism check of scripts/host-test.sh.
kv_host_library(kv_host_matchsim
    SOURCES tools/matchsim/MatchSim.cpp tools/matchsim/MatchSimClient.cpp tools/matchsim/MatchSimData.cpp
            tools/matchsim/MatchStateHash.cpp tools/formationtool/FormationSource.cpp
            tools/matchsim/MatchSimClub.cpp tools/matchsim/MatchSimEvents.cpp tools/matchsim/MatchSimUser.cpp
    DEPS kv_host_match_engine)
target_compile_definitions(kv_host_matchsim PUBLIC KV_CARD_DATA_SOURCE="${PROJECT_SOURCE_DIR}/data/gamedata/data")
add_executable(matchsim tools/matchsim/main.cpp)
target_link_libraries(matchsim PRIVATE kv_host_matchsim)
target_compile_definitions(matchsim PRIVATE KV_MATCH_DATA_SOURCE="${PROJECT_SOURCE_DIR}/data/match")
set_target_properties(matchsim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The format samples (tools/formatsample), which scripts/cross-formats.sh compares between the builds.
kv_host_library(kv_host_formatsample
    SOURCES tools/formatsample/FormatSamples.cpp tools/scenetool/FigureScene.cpp tools/scenetool/BallScene.cpp
    DEPS kv_host_match_engine kv_host_engine_anim)
add_executable(formatsample tools/formatsample/main.cpp)
target_link_libraries(formatsample PRIVATE kv_host_formatsample)
set_target_properties(formatsample PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KV_HOST_BUILD ON)
if(KV_HOST_BENCH)
    # bench_<name> from bench/<area>/<name>.cpp for the areas whose code is OS-free.
    foreach(pair "foundation:kv_host_foundation" "gamedata:kv_host_gamedata" "engine:kv_host_engine_anim"
                 "match:kv_host_matchsim")
        string(REPLACE ":" ";" parts "${pair}")
        list(GET parts 0 area)
        list(REMOVE_AT parts 0)
        file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${area}/*.cpp)
        foreach(file ${files})
            get_filename_component(name ${file} NAME_WE)
            add_executable(bench_${name} ${file})
            target_link_libraries(bench_${name} PRIVATE ${parts})
            set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
        endforeach()
    endforeach()
    target_sources(bench_images PRIVATE ${PROJECT_SOURCE_DIR}/tools/imageforge/ImageForge.cpp)
    target_compile_definitions(bench_match PRIVATE KV_MATCH_DATA_SOURCE="${PROJECT_SOURCE_DIR}/data/match")
    return()
endif()
add_subdirectory(tests)
add_subdirectory(tests/fuzz)
