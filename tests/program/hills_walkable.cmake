# The shipped world on foot: a new player holds D for ten seconds of game time from the spawn and
# ends up at least 400 px to the right, on the ground (fly is never pressed).
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(dir ${WORK_DIR}/hills)
fresh_folder(${dir})
file(MAKE_DIRECTORY ${dir}/data)
file(GLOB entries LIST_DIRECTORIES true ${DATA_DIR}/*)
foreach(entry ${entries})
    get_filename_component(name ${entry} NAME)
    if(NOT name STREQUAL "magic_numbers.xml")
        file(CREATE_LINK ${entry} ${dir}/data/${name} SYMBOLIC)
    endif()
endforeach()
# The shipped tunables (seed and start), with Escape quitting.
file(READ ${DATA_DIR}/magic_numbers.xml numbers)
string(REPLACE "<MagicNumbers " "<MagicNumbers ESC_QUITS_GAME=\"1\" " numbers "${numbers}")
file(WRITE ${dir}/data/magic_numbers.xml "${numbers}")
# D (scancode 7) down at frame 60 and up 600 frames later; Escape (41) quits.
file(WRITE ${dir}/walk.txt "0, 16 ms : randomseed 4242\n60, 16 ms : kd 7 100\n660, 16 ms : ku 7 100\n"
                           "700, 16 ms : kd 41 27\n")

run_program(${dir} out -always_store_userdata_in_workdir -single_threaded_loading -play walk.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "Loading player (new): data/entities/player.xml\n" "walk")
execute_process(COMMAND ${PRINT_PLAYER} ${dir}/save00/player.vadiriruv RESULT_VARIABLE rc OUTPUT_VARIABLE player
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the saved player does not read: ${err}")
endif()
string(REGEX MATCH "position.x=\"([-0-9.]+)\"" unused "${player}")
set(x ${CMAKE_MATCH_1})
expect_in("${player}" "is_on_ground=\"1\"" "the walker ends on the ground")
# The start tunable is 210; the player falls from there onto the hills.
if(x LESS 610)
    message(FATAL_ERROR "holding D for ten seconds walked only to x ${x} from the start at 210")
endif()
