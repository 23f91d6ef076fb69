# Configures and builds the fuzz targets with clang in a build folder of their own, the way the
# README's fuzzing commands do, so that a change that breaks the clang build is found by the
# tests and not on the next fuzzing run:
#   cmake -DSOURCE=... -DBINARY=... -DTARGETS=a,b [-DEXTRA_OPTIONS=...] -P check-fuzz-build.cmake
# Without clang++ (or libFuzzer) on the machine it prints "fuzz build skipped" and succeeds; the
# ctest entry counts that as skipped.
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
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_CXX_COMPILER=${clang}
                        -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF
                        -DQUORVANE_BENCHMARKS=OFF -DQUORVANE_UI=OFF ${EXTRA_OPTIONS}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz build with ${clang} failed")
endif()
string(REPLACE "," ";" targets "${TARGETS}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ${targets} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building ${TARGETS} with ${clang} failed")
endif()
