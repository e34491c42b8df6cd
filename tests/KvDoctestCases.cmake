# kv_doctest_cases(<program>): the program's doctest cases as CTest tests. The case names are
# read from the sources at configure time (no test program runs during the build). A source
# whose TEST_CASE lines are not all understood stops configuration.
#
# Each case is a test of its own, named "<program>: <case>", so a failure names its case and
# cases run in parallel; each run works in a folder of its own (tests/TestWorkFolder.h), so
# cases of portable sources (those the host build compiles: no operating-system header) run
# side by side. In the Windows builds, cases of the other sources (windows, the screen, the
# registry, programs they start) take turns within their program, and the programs that share
# the user's registry or the game's window take turns with each other in all their cases.
#
# In the Windows builds every test program starts under Wine, which costs a second or more a
# start: there a portable source's cases run in one start, as the test
# "<program>: <source below tests/>" (doctest names the failing case in its output).
# Portable sources whose cases end process-wide state for good (a destroyed cache stays
# destroyed), by their paths below tests/: a start per case in every build.
set(KV_CASE_PER_START_SOURCES
    libs/client/engines/scene/scene_loader_test.cpp
)

function(kv_doctest_cases program)
    get_target_property(sources ${program} SOURCES)
    # The locks every case of the program holds, in the Windows builds (the host build's tests
    # are all portable: none takes turns).
    set(lock "")
    if(NOT KV_HOST_BUILD)
        # Programs that share the registry, ini files or windows of the real programs take turns.
        if(program MATCHES "^(launcher|patchrunner|update|forms)_tests$")
            set(lock kv_programs)
        endif()
        # The launcher finds and closes the game client by its window class: the programs that
        # open windows of that class never run beside it.
        if(program MATCHES "^(launcher|engine_app|client_app|client_screens)_tests$")
            list(APPEND lock kv_game_window)
        endif()
    endif()
    set(pass "test cases: +[1-9][0-9]* \\| +[0-9]+ passed \\| +0 failed")
    set(count 0)
    foreach(source ${sources})
        file(READ ${source} text)
        # ';' separates CMake list items: carried as a code of its own while matching.
        string(REPLACE ";" "<semicolon>" text "${text}")
        string(REGEX MATCHALL "TEST_CASE[A-Z_]*\\(" all "${text}")
        # A name may be several literals in a row ("a, " "b"), which the compiler joins.
        string(REGEX MATCHALL "TEST_CASE\\([ \t\r\n]*\"([^\"\\\\]|\\\\.)*\"([ \t\r\n]*\"([^\"\\\\]|\\\\.)*\")*" cases "${text}")
        list(LENGTH all n_all)
        list(LENGTH cases n_cases)
        if(NOT n_all EQUAL n_cases)
            message(FATAL_ERROR "${source}: ${n_all} test cases, ${n_cases} with a plain name; only TEST_CASE(\"name\") is supported")
        endif()
        if(n_cases EQUAL 0)
            continue()
        endif()
        math(EXPR count "${count} + ${n_cases}")
        kv_host_keeps(portable ${source})
        file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
        if(NOT KV_HOST_BUILD AND NOT lock AND portable AND NOT relative IN_LIST KV_CASE_PER_START_SOURCES)
            set(test_name "${program}: ${relative}")
            add_test(NAME "${test_name}" COMMAND ${program} "--source-file=*tests/${relative}")
            set_tests_properties("${test_name}" PROPERTIES TIMEOUT 600 PASS_REGULAR_EXPRESSION "${pass}")
            continue()
        endif()
        set(source_lock ${lock})
        if(NOT KV_HOST_BUILD AND NOT lock AND NOT portable)
            set(source_lock ${program})
        endif()
        foreach(case ${cases})
            string(REGEX REPLACE "^TEST_CASE\\([ \t\r\n]*\"(.*)\"$" "\\1" name "${case}")
            string(REGEX REPLACE "\"[ \t\r\n]*\"" "" name "${name}")
            # The literal's escapes: \\ is one backslash, \" a quote.
            string(REPLACE "\\\\" "<backslash>" name "${name}")
            string(REPLACE "\\\"" "\"" name "${name}")
            string(REPLACE "<backslash>" "\\" name "${name}")
            # doctest filters: ',' separates patterns; '?' matches any one character.
            string(REPLACE "<semicolon>" "?" filter "${name}")
            string(REGEX REPLACE "[,\\\\\"]" "?" filter "${filter}")
            string(REPLACE "<semicolon>" "," name "${name}")
            set(test_name "${program}: ${name}")
            add_test(NAME "${test_name}" COMMAND ${program} "--test-case=${filter}")
            set_tests_properties("${test_name}" PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "${pass}")
            if(source_lock)
                set_tests_properties("${test_name}" PROPERTIES RESOURCE_LOCK "${source_lock}")
            endif()
        endforeach()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "${program}: no test cases found")
    endif()
endfunction()
