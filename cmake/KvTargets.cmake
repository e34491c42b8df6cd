# Helpers shared by the target folders. Every target includes from the repository root
# ("foundation/text/QNVString.h"), so one include form holds everywhere.

# kv_library(<name> <folder> [DEPS ...]): a static library of every .cpp below <folder>
# but those directly in a folder named host/ (the host build's stand-ins for Win32 calls).
function(kv_library name folder)
    cmake_parse_arguments(KV "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    list(FILTER sources EXCLUDE REGEX "/host/[^/]+$")
    if(NOT sources)
        message(FATAL_ERROR "kv_library(${name}): no sources below ${folder}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(KV_DEPS)
        target_link_libraries(${name} PUBLIC ${KV_DEPS})
    endif()
endfunction()

# kv_program(<name> <output name> <folder> [GUI] [DEPS ...]): a program placed in the game folder.
function(kv_program name output folder)
    cmake_parse_arguments(KV "GUI" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c ${folder}/*.rc)
    if(KV_GUI)
        add_executable(${name} WIN32 ${sources})
    else()
        add_executable(${name} ${sources})
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${KV_DEPS})
    get_filename_component(base ${output} NAME_WE)
    get_filename_component(ext ${output} EXT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${base} SUFFIX ${ext}
        RUNTIME_OUTPUT_DIRECTORY ${KV_GAME_DIR})
endfunction()
