# kv_doctest_cases(<program>): one CTest test per doctest case of the program's sources,
# named "<program>: <case>", so a failure names its case and cases run in parallel. The
# case names are read from the sources at configure time (no test program runs during the
# build). A source whose TEST_CASE lines are not all understood stops configuration.
function(kv_doctest_cases program)
    get_target_property(sources ${program} SOURCES)
    set(lock ${program})
    # Programs that share the registry, ini files or windows of the real programs take turns.
    if(program MATCHES "^(launcher|patchrunner|update|forms)_tests$")
        set(lock kv_programs)
    endif()
    # The launcher finds and closes the game client by its window class: the programs that
    # open windows of that class never run beside it.
    if(program MATCHES "^(launcher|engine_app|client_app|client_screens)_tests$")
        list(APPEND lock kv_game_window)
    endif()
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
            set_tests_properties("${test_name}" PROPERTIES TIMEOUT 300 RESOURCE_LOCK "${lock}"
                PASS_REGULAR_EXPRESSION "test cases: +[1-9][0-9]* \\| +[0-9]+ passed \\| +0 failed")
            math(EXPR count "${count} + 1")
        endforeach()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "${program}: no test cases found")
    endif()
endfunction()
