# The start in an empty folder, the modes that end at once, and which configuration files are read and
# written back.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(marker "DONT PLACE ANY FILES HERE - THIS FOLDER MIGHT BE CLEARED BY THE GAME")

# An unknown application: an error naming the known ones and status 1; the markers, and the user's
# file written back with its own window settings.
fresh_folder(${WORK_DIR}/plain)
file(WRITE ${WORK_DIR}/plain/save_shared/config.xml "<Config window_w=\"800\" window_h=\"600\" language=\"xx\" >\n</Config>\n")
run_program_status(${WORK_DIR}/plain out 1 -always_store_userdata_in_workdir -t Nope)
file(READ ${WORK_DIR}/plain/logger.txt log)
expect_in("${log}" "Unknown application 'Nope' (-t); the known applications: DeathmatchTest, LoadingScreen" "logger.txt")
expect_file("${WORK_DIR}/plain/save00/world/${marker}")
expect_file("${WORK_DIR}/plain/save00/persistent/${marker}")
file(READ ${WORK_DIR}/plain/save_shared/config.xml user)
expect_in("${user}" "window_w=\"800\"" "user config")
expect_in("${user}" "language=\"xx\"" "user config")
expect_in("${user}" "config_format_version=\"5\"" "user config")

# The written file reads back: a second run keeps it as it is.
run_program_status(${WORK_DIR}/plain out 1 -always_store_userdata_in_workdir -t Nope)
file(READ ${WORK_DIR}/plain/save_shared/config.xml again)
if(NOT again STREQUAL user)
    message(FATAL_ERROR "config.xml changed on the second run:\n${user}\n---\n${again}")
endif()

# The options for one run stay out of the user's file: after -fullscreen and -single_threaded_loading
# the file still holds the user's window mode and loading.
fresh_folder(${WORK_DIR}/run_only)
file(WRITE ${WORK_DIR}/run_only/save_shared/config.xml "<Config fullscreen=\"0\" >\n</Config>\n")
run_program_status(${WORK_DIR}/run_only out 1 -always_store_userdata_in_workdir -fullscreen -single_threaded_loading
    -t Nope)
file(READ ${WORK_DIR}/run_only/save_shared/config.xml user)
expect_in("${user}" "fullscreen=\"0\"" "the user's file after -fullscreen")
expect_in("${user}" "single_threaded_loading=\"0\"" "the user's file after -single_threaded_loading")

# "/?" prints hello and touches no configuration.
fresh_folder(${WORK_DIR}/hello)
run_program(${WORK_DIR}/hello out -always_store_userdata_in_workdir /?)
expect_in("${out}" "hello\n" "/?")
expect_no_file(${WORK_DIR}/hello/save_shared/config.xml)

# "--help" prints "hello --help" and touches no configuration.
fresh_folder(${WORK_DIR}/help)
run_program(${WORK_DIR}/help out -always_store_userdata_in_workdir --help)
expect_in("${out}" "hello --help\n" "--help")
expect_no_file(${WORK_DIR}/help/save_shared/config.xml)

# A steering script decides input only in a playback: without -play it is refused, and the game starts
# on real input (here straight into the documentation mode, which ends at once).
fresh_folder(${WORK_DIR}/steer_alone)
run_program(${WORK_DIR}/steer_alone out -always_store_userdata_in_workdir -steer data/steer.lua
    -write_documentation_n_exit)
file(READ ${WORK_DIR}/steer_alone/logger.txt log)
expect_in("${log}" "-steer data/steer.lua is refused: a steering script needs -play" "-steer alone")

# An unknown option is ignored without a word, as is an option missing its value or its file, and the
# program goes on (here into the documentation mode).
fresh_folder(${WORK_DIR}/unknown)
execute_process(COMMAND ${PROGRAM} -always_store_userdata_in_workdir -fulscreen -config missing.xml -t -30
                        -write_documentation_n_exit -play
                WORKING_DIRECTORY ${WORK_DIR}/unknown RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program with an unknown option ended with ${rc}: ${err}")
endif()
expect_not_in("${err}" "-fulscreen" "an unknown option")
expect_not_in("${err}" "missing.xml" "a missing configuration file")
expect_not_in("${err}" "-play" "an option without its value")
expect_file(${WORK_DIR}/unknown/docs/component_documentation.txt)

# Another main configuration file: the user's file is neither read nor written.
fresh_folder(${WORK_DIR}/other)
run_program_status(${WORK_DIR}/other out 1 -always_store_userdata_in_workdir -config other.xml -t Nope)
expect_no_file(${WORK_DIR}/other/save_shared/config.xml)

# The documentation mode writes its reference and ends without reading or writing the user's file.
run_program(${WORK_DIR}/other out -always_store_userdata_in_workdir -write_documentation_n_exit)
expect_file(${WORK_DIR}/other/docs/component_documentation.txt)
expect_no_file(${WORK_DIR}/other/save_shared/config.xml)

# The splicer prints the scene's corner (negative values taken as values) and, run as an application of
# the engine runner, writes its list, empty when the scene's image is missing, without starting the game.
fresh_folder(${WORK_DIR}/splice)
run_program(${WORK_DIR}/splice out -always_store_userdata_in_workdir -splice_pixel_scene scenes\\castle.png -x -30 -y 40)
expect_in("${out}" "pos_x: -30\npos_y: 40\n" "-splice_pixel_scene")
expect_in("${out}" "Setting random seed: " "-splice_pixel_scene through the engine runner")
expect_file(${WORK_DIR}/splice/data/biome_impl/spliced/castle.xml)

# Coordinates that are no int32 number and scenes without a name end the splicer with 1 and a line
# saying why, writing nothing.
set(ENV{SDL_VIDEODRIVER} offscreen)
foreach(bad "-x;abc" "-x;99999999999" "-y;12abc" "-y;-2147483649")
    execute_process(COMMAND ${PROGRAM} -always_store_userdata_in_workdir -splice_pixel_scene scenes/keep.png ${bad}
                    WORKING_DIRECTORY ${WORK_DIR}/splice RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
    if(NOT rc EQUAL 1)
        message(FATAL_ERROR "splicer with ${bad} exited with ${rc}")
    endif()
    list(GET bad 0 option)
    list(GET bad 1 value)
    expect_in("${out}" "Splicer - ${option} '${value}' is not a whole number" "splicer ${bad}")
endforeach()
execute_process(COMMAND ${PROGRAM} -always_store_userdata_in_workdir -splice_pixel_scene data/scenes/..png
                WORKING_DIRECTORY ${WORK_DIR}/splice RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "splicer of data/scenes/..png exited with ${rc}")
endif()
expect_in("${out}" "has no name to write its pieces under" "splicer of data/scenes/..png")
expect_no_file(${WORK_DIR}/splice/data/biome_impl/spliced/keep.xml)
expect_no_file(${WORK_DIR}/splice/data/biome_impl/spliced/.xml)

# An option that follows the splicer is no scene file: the scene is left without a name.
execute_process(COMMAND ${PROGRAM} -always_store_userdata_in_workdir -splice_pixel_scene -x 5 -y 6
                WORKING_DIRECTORY ${WORK_DIR}/splice RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "splicer followed by -x exited with ${rc}")
endif()
expect_in("${out}" "pos_x: 5\npos_y: 6\n" "splicer followed by -x")
expect_in("${out}" "Splicer - the scene '' has no name to write its pieces under" "splicer followed by -x")
expect_no_file(${WORK_DIR}/splice/data/biome_impl/spliced/-x.xml)

# The schema writer writes the current schema file.
fresh_folder(${WORK_DIR}/schemas)
run_program(${WORK_DIR}/schemas out -always_store_userdata_in_workdir -build_schemas_n_exit)
file(GLOB schemas ${WORK_DIR}/schemas/data/schemas/*.xml)
if(NOT schemas)
    message(FATAL_ERROR "-build_schemas_n_exit wrote no schema file")
endif()
