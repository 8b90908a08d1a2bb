# The fuzz scripts build the game's libraries file by file (no unity build), so that a reader's own
# files, built with the fuzzer and the sanitizers, can take the place of theirs. A source that builds
# only inside a unity file (a name it uses declared by a neighbour's include) breaks every script that
# links its library: this builds those libraries as the scripts do, without fuzzing anything.
# -DSOURCE_DIR=<repository> -DBUILD_DIR=<folder> -DLIBRARIES=<targets>
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
                        -DTOLVEK_UNITY_BUILD=OFF -DTOLVEK_BENCH=OFF
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the file-by-file build failed:\n${err}")
endif()
string(REPLACE "," ";" targets "${LIBRARIES}")
execute_process(COMMAND ninja -C ${BUILD_DIR} -j 4 ${targets}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    string(REGEX MATCHALL "[^\n]*error[^\n]*" errors "${out}")
    list(JOIN errors "\n" errors)
    message(FATAL_ERROR "the libraries do not build file by file:\n${errors}")
endif()
