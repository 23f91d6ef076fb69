# Configures and builds the clang fuzz targets with the README's own commands, in a build folder of
# their own, so that a change that breaks the clang build, or a README command that no longer
# builds, is found by the tests and not on the next fuzzing run:
#   cmake -DSOURCE=... -DBINARY=... [-DEXTRA_OPTIONS=...] [-DJOBS=N] [-DTELL_ONLY=ON] -P check-fuzz-build.cmake
# The README's clang commands read "cmake -S . -B build/fuzz OPTIONS && cmake --build build/fuzz
# --target TARGET": every one must give the same OPTIONS, which configure BINARY (EXTRA_OPTIONS
# added, such as a compiler launcher), and every TARGET named is built, N compilations at a time
# when JOBS is given. BINARY is configured once for the same options: later runs build it again,
# which configures it again by itself when its sources ask for it. Without clang++ (or libFuzzer)
# on the machine it prints "fuzz build skipped" and succeeds; the ctest entry counts that as
# skipped. TELL_ONLY (the test build's own run, before its tests) reports a failed configure or
# build as a warning and succeeds: the ctest entry fuzz.clang_build runs it again and fails.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCE}/README.md commands REGEX "^cmake -S \\. -B build/fuzz ")
set(options "")
set(targets "")
foreach(command IN LISTS commands)
    if(NOT command MATCHES "^cmake -S \\. -B build/fuzz (.+) && cmake --build build/fuzz --target ([a-z_]+)$")
        message(FATAL_ERROR "a clang fuzz command of the README is not of the form it must have: ${command}")
    endif()
    if(options AND NOT options STREQUAL CMAKE_MATCH_1)
        message(FATAL_ERROR "the README's clang fuzz commands configure differently:\n${options}\n${CMAKE_MATCH_1}")
    endif()
    set(options "${CMAKE_MATCH_1}")
    list(APPEND targets ${CMAKE_MATCH_2})
endforeach()
if(NOT targets)
    message(FATAL_ERROR "the README names no clang fuzz command")
endif()
list(REMOVE_DUPLICATES targets)
separate_arguments(options UNIX_COMMAND "${options}")

find_program(clang clang++)
if(NOT clang)
    message("fuzz build skipped: no clang++")
    return()
endif()
# libFuzzer comes with clang's runtime libraries (Debian: libclang-rt-<version>-dev); a clang
# without it cannot link any fuzz target.
file(WRITE ${BINARY}/libfuzzer_check.cpp
     "#include <cstddef>\n#include <cstdint>\n"
     "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
execute_process(COMMAND ${clang} -fsanitize=fuzzer ${BINARY}/libfuzzer_check.cpp -o ${BINARY}/libfuzzer_check
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    message("fuzz build skipped: ${clang} has no libFuzzer")
    return()
endif()
# Says what failed: an error, or with TELL_ONLY a warning, the script ending without failing.
macro(failed text)
    if(TELL_ONLY)
        message(WARNING "${text}; the ctest entry fuzz.clang_build tries again and tells")
        return()
    endif()
    message(FATAL_ERROR "${text}")
endmacro()
set(configured_with "${options};${EXTRA_OPTIONS}")
set(configured_file ${BINARY}/readme-options.txt)
set(configured_before "")
if(EXISTS ${configured_file} AND EXISTS ${BINARY}/build.ninja)
    file(READ ${configured_file} configured_before)
endif()
if(NOT configured_before STREQUAL configured_with)
    file(REMOVE ${configured_file})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${options} ${EXTRA_OPTIONS}
                    RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        failed("configuring the fuzz build as the README does (${options}) failed")
    endif()
    file(WRITE ${configured_file} "${configured_with}")
endif()
set(parallel "")
if(JOBS)
    set(parallel --parallel ${JOBS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} ${parallel} --target ${targets} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    failed("building ${targets} with ${clang} failed")
endif()
