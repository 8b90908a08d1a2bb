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

scenario_run(notes SEED 4242 FRAMES 200 ARGS -single_threaded_loading TUNABLES DEBUG_SKIP_THE_START_MESSAGE=0
    FILES ${files} INPUT "30: kd F2" "31: ku F2" "60: kd Space" "61: ku Space" "150: kd F2" "151: ku F2")
screenshot_frames(frames)
list(GET frames 0 while_shown)
list(GET frames 1 after_closing)
scenario_expect_number("the game frame while the release notes show" "${while_shown}" EQUAL 0)
scenario_expect_number("the game frame after they closed" "${after_closing}" GREATER 60)
file(READ ${SCENARIO_DIR}/save_shared/config.xml config)
expect_in("${config}" "last_started_game_version_hash=\"${version}\"" "the configuration after the first start")

scenario_run(notes AGAIN FRAMES 100 ARGS -single_threaded_loading INPUT "30: kd F2" "31: ku F2")
screenshot_frames(frames)
list(GET frames -1 second_start)
math(EXPR played "${after_closing} + 20")
scenario_expect_number("the game frame 30 frames into the next start" "${second_start}" GREATER ${played})
