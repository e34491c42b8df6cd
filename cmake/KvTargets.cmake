# Helpers shared by the target folders, for every configuration: the Windows builds (i686,
# what ships, and x86_64) and the host build (KV_HOST_BUILD: Linux, clang). Each library,
# program and test program is defined once, in its folder; which of its sources a
# configuration compiles is decided here:
#   - the Windows builds leave out files in folders named host/ (the host's stand-ins);
#   - the host build leaves out folders named win32/ and the Windows-only sources of
#     cmake/KvWindowsOnly.cmake.
# Every target includes from the repository root ("libs/foundation/text/QNVString.h").

include(${PROJECT_SOURCE_DIR}/cmake/KvWindowsOnly.cmake)

# kv_host_keeps(<out> <source>): TRUE when the host build compiles <source> (absolute), in
# any configuration: the source includes no operating-system header.
function(kv_host_keeps out source)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(kept TRUE)
    if(relative MATCHES "(^|/)win32/" OR relative IN_LIST KV_WINDOWS_ONLY_SOURCES)
        set(kept FALSE)
    endif()
    foreach(folder ${KV_WINDOWS_ONLY_FOLDERS})
        string(FIND "${relative}" "${folder}/" at)
        if(at EQUAL 0)
            set(kept FALSE)
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# kv_in_build(<out> <source>): TRUE when this configuration compiles <source> (absolute).
function(kv_in_build out source)
    if(KV_HOST_BUILD)
        kv_host_keeps(kept ${source})
    else()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        set(kept TRUE)
        if(relative MATCHES "(^|/)host/")
            set(kept FALSE)
        endif()
    endif()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# kv_sources(<out> <folder or file>...): the sources of this configuration below each folder
# (or the file itself), relative to the current source folder unless absolute.
function(kv_sources out)
    set(kept)
    foreach(item ${ARGN})
        if(NOT IS_ABSOLUTE ${item})
            set(item ${CMAKE_CURRENT_SOURCE_DIR}/${item})
        endif()
        if(IS_DIRECTORY ${item})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${item}/*.cpp ${item}/*.c)
        else()
            set(found ${item})
        endif()
        foreach(source ${found})
            kv_in_build(in ${source})
            if(in)
                list(APPEND kept ${source})
            endif()
        endforeach()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# kv_record_target(<kind> <name> <folder> [WINDOWS_ONLY] [DEPS ...] [WINDOWS_DEPS ...]): notes a
# library, program or tool of ours, its folder and what it links, whether or not this
# configuration defines it; the top CMakeLists.txt writes the list (kv_write_target_list) that
# the map's check (scripts/check-map.py) and picture (scripts/map-picture.py) read.
function(kv_record_target kind name folder)
    cmake_parse_arguments(KV "WINDOWS_ONLY" "" "DEPS;WINDOWS_DEPS" ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
    list(JOIN KV_DEPS "," deps)
    list(JOIN KV_WINDOWS_DEPS "," windows_deps)
    set(builds all)
    if(KV_WINDOWS_ONLY)
        set(builds windows)
    endif()
    set_property(GLOBAL APPEND PROPERTY KV_RECORDED_TARGETS
        "${kind}|${name}|${relative}|${builds}|${deps}|${windows_deps}")
endfunction()

# kv_write_target_list(<file>): one line per recorded target, sorted:
# "<kind>|<name>|<folder>|<all or windows>|<deps>|<Windows-only deps>" (lists comma-separated).
function(kv_write_target_list file)
    get_property(records GLOBAL PROPERTY KV_RECORDED_TARGETS)
    list(SORT records)
    list(JOIN records "\n" text)
    file(WRITE ${file} "${text}\n")
endfunction()

# kv_add_programs_target(<name>): a target that builds every library, program and tool of
# ours this configuration defines, without the test programs (a build whose tests cannot run
# here still compiles all it ships).
function(kv_add_programs_target name)
    get_property(records GLOBAL PROPERTY KV_RECORDED_TARGETS)
    set(targets)
    foreach(record ${records})
        string(REPLACE "|" ";" fields "${record}")
        list(GET fields 1 target)
        if(TARGET ${target})
            list(APPEND targets ${target})
        endif()
    endforeach()
    add_custom_target(${name})
    add_dependencies(${name} ${targets})
endfunction()

# kv_library(<name> [<folder or file>...] [WINDOWS_ONLY] [EXCLUDE <regex>] [DEPS ...]
#            [WINDOWS_DEPS ...]): a static library of the configuration's sources below the
# folders (default: the current folder). DEPS are linked in every configuration,
# WINDOWS_DEPS (system libraries, Windows-only libraries of ours) in the Windows builds
# only. A WINDOWS_ONLY library is not defined in the host build.
function(kv_library name)
    cmake_parse_arguments(KV "WINDOWS_ONLY" "EXCLUDE" "DEPS;WINDOWS_DEPS" ${ARGN})
    set(only)
    if(KV_WINDOWS_ONLY)
        set(only WINDOWS_ONLY)
    endif()
    kv_record_target(library ${name} ${CMAKE_CURRENT_SOURCE_DIR} ${only}
        DEPS ${KV_DEPS} WINDOWS_DEPS ${KV_WINDOWS_DEPS})
    if(KV_WINDOWS_ONLY AND KV_HOST_BUILD)
        return()
    endif()
    set(KV_FOLDERS ${KV_UNPARSED_ARGUMENTS})
    if(NOT KV_FOLDERS)
        set(KV_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    kv_sources(sources ${KV_FOLDERS})
    if(KV_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${KV_EXCLUDE}")
    endif()
    if(NOT sources)
        message(FATAL_ERROR "kv_library(${name}): no sources of this build in ${KV_FOLDERS}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${KV_DEPS})
    if(NOT KV_HOST_BUILD)
        target_link_libraries(${name} PUBLIC ${KV_WINDOWS_DEPS})
    endif()
endfunction()

# kv_executable(<name> <GUI flag> <sources>...): a program linking the root include folder
# and DEPS (from the caller's parsed arguments); a GUI program is a Windows program.
macro(kv_executable name gui)
    if(${gui})
        add_executable(${name} WIN32 ${ARGN})
    else()
        add_executable(${name} ${ARGN})
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${KV_DEPS})
endmacro()

# kv_program(<name> <output name> <folder> [GUI] [DEPS ...]): a program of the game folder
# (Windows builds only).
function(kv_program name output folder)
    cmake_parse_arguments(KV "GUI" "" "DEPS" ${ARGN})
    kv_record_target(program ${name} ${folder} WINDOWS_ONLY DEPS ${KV_DEPS})
    if(KV_HOST_BUILD)
        return()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c ${folder}/*.rc)
    kv_executable(${name} KV_GUI ${sources})
    get_filename_component(base ${output} NAME_WE)
    get_filename_component(ext ${output} EXT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${base} SUFFIX ${ext}
        RUNTIME_OUTPUT_DIRECTORY ${KV_GAME_DIR})
endfunction()

# kv_tool(<name> [HOST] [GUI] SOURCES ... [DEPS ...]): one of our tools, in <build>/tools/
# (where the build's rules run it, through Wine in the Windows builds). HOST tools are
# built in the host build too.
function(kv_tool name)
    cmake_parse_arguments(KV "HOST;GUI" "" "SOURCES;DEPS" ${ARGN})
    set(only WINDOWS_ONLY)
    if(KV_HOST)
        set(only)
    endif()
    kv_record_target(tool ${name} ${CMAKE_CURRENT_SOURCE_DIR} ${only} DEPS ${KV_DEPS})
    if(KV_HOST_BUILD AND NOT KV_HOST)
        return()
    endif()
    kv_executable(${name} KV_GUI ${KV_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endfunction()
