# The release notes of a new version at start, in the running game. A first start of this version shows
# them before the game begins: the world stands still (a screenshot then is taken at game frame 0) until
# Space closes them, and then plays. The start stores the version in the configuration, so the next start
# goes straight into the game.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/../../_version_hash.txt _version_hash.txt
    ${CMAKE_CURRENT_LIST_DIR}/../../_release_notes.txt _release_notes.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../_version_hash.txt version LIMIT_COUNT 1)

# The game frames of the run's screenshots, in the order taken.
function(screenshot_frames out_var)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(SORT shots)
    set(frames)
    foreach(shot ${shots})
        string(REGEX MATCH "-([0-9]+)\\.png$" found "${shot}")
        math(EXPR frame "${CMAKE_MATCH_1}")
        list(APPEND frames ${frame})
    endforeach()
    set(${out_var} ${frames} PARENT_SCOPE)
endfunction()

# The steering pictures the notes, closes them with Space and pictures the world a second into its play.
scenario_run(notes SEED 4242 FRAMES 1500 ARGS -single_threaded_loading TUNABLES DEBUG_SKIP_THE_START_MESSAGE=0
    FILES ${files} STEER release_notes.lua)
screenshot_frames(frames)
list(GET frames 0 while_shown)
# The notes' heading, "New in this build:", stands a line apart from the list: in the 640 x 360 picture
# the row under the heading is the box's dark grey, and the first item's dash is drawn a line lower.
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(SORT shots)
list(GET shots 0 notes_shot)
foreach(check "121;136;[0-3][0-9a-f][0-3][0-9a-f][0-3][0-9a-f];the blank line under the heading"
              "121;147;[c-f][0-9a-f][c-f][0-9a-f][c-f][0-9a-f];the first item's dash")
    list(GET check 0 x)
    list(GET check 1 y)
    list(GET check 2 pattern)
    list(GET check 3 what)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${notes_shot} ${x} ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^640x360 ${pattern}ff\n$")
        message(FATAL_ERROR "${what} at (${x}, ${y}) of ${notes_shot}: '${pixel}', not ${pattern}")
    endif()
endforeach()
list(GET frames 1 after_closing)
scenario_expect_number("the game frame while the release notes show" "${while_shown}" EQUAL 0)
scenario_expect_number("the game frame after they closed" "${after_closing}" GREATER 60)
file(READ ${SCENARIO_DIR}/save_shared/config.xml config)
expect_in("${config}" "last_started_game_version_hash=\"${version}\"" "the configuration after the first start")

# Straight into the game: the steering waits for the player only briefly, and pictures it 20 frames on.
scenario_run(notes AGAIN FRAMES 1500 ARGS -single_threaded_loading STEER release_notes_again.lua)
screenshot_frames(frames)
list(GET frames -1 second_start)
math(EXPR played "${after_closing} + 20")
scenario_expect_number("the game frame 20 frames after the player of the next start" "${second_start}" GREATER ${played})

# A first start that does not end cleanly (here killed once the player is in the world) has stored the
# version and the first start already: the next start neither shows the notes nor the title movie.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(dir ${WORK_DIR}/killed)
linked_game_folder(${dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../../_version_hash.txt ${dir}/_version_hash.txt COPYONLY)
file(WRITE ${dir}/stay.txt "0, 16 ms : randomseed 4242\n")
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
program_threads_environment()
program_time_limit(time_limit 300)
execute_process(
    COMMAND sh -c "\"$0\" -always_store_userdata_in_workdir -single_threaded_loading -play stay.txt & game=$!
        for i in $(seq 1200); do grep -q 'SpawnPlayer' logger.txt 2>/dev/null && break; sleep 0.1; done
        kill -KILL $game; wait $game; exit 0" ${PROGRAM}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT ${time_limit})
file(READ ${dir}/logger.txt log)
expect_in("${log}" "SpawnPlayer" "the killed first start")
file(READ ${dir}/save_shared/config.xml config)
expect_in("${config}" "last_started_game_version_hash=\"${version}\"" "the configuration of the killed first start")
expect_in("${config}" "has_been_started_before=\"1\"" "the configuration of the killed first start")

# A first start that ends before its first world (here killed while its release notes wait to be closed)
# has stored the version, but is still a first start: the next start is a first start again.
set(dir ${WORK_DIR}/killed_early)
linked_game_folder(${dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../../_version_hash.txt ${dir}/_version_hash.txt COPYONLY)
configure_file(${DATA_DIR}/magic_numbers_disable_debug.xml ${dir}/data/magic_numbers_disable_debug.xml COPYONLY)
execute_process(
    COMMAND sh -c "\"$0\" -always_store_userdata_in_workdir & game=$!
        for i in $(seq 1200); do grep -q 'last_started_game_version_hash' save_shared/config.xml 2>/dev/null && break; sleep 0.1; done
        sleep 1; kill -KILL $game; wait $game; exit 0" ${PROGRAM}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT ${time_limit})
file(READ ${dir}/logger.txt log)
if(log MATCHES "Loading 1 : ")
    message(FATAL_ERROR "the world began to load while the release notes waited")
endif()
file(READ ${dir}/save_shared/config.xml config)
expect_in("${config}" "last_started_game_version_hash=\"${version}\"" "the configuration of the start killed early")
if(config MATCHES "has_been_started_before=\"1\"")
    message(FATAL_ERROR "the start killed before its first world is stored as started before:\n${config}")
endif()
