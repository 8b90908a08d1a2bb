# The same seed and input give the same world. A player walks west over the hills and jumps about for
# 15 seconds while a small chunk target makes chunks leave and come back; the run is played twice and
# every file the two runs saved must be the same, byte for byte. Moths flying by the clock, chunks
# unloaded by the clock and music that drew from the gameplay's random numbers each sent the runs apart.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"400\" max_hp=\"400\"" player "${player}")
if(NOT player MATCHES "hp=\"400\"")
    message(FATAL_ERROR "the player's hit points were not found")
endif()
file(WRITE ${WORK_DIR}/sturdy_player.xml "${player}")

set(input "60: kd A" "200: kd W" "260: ku W" "298: ku A" "420: kd D" "600: kd Space" "612: ku Space"
    "690: kd Space" "702: ku Space" "780: kd Space" "792: ku Space" "850: ku D")
foreach(run first second)
    scenario_run(${run} SEED 12345 FRAMES 900 TUNABLES STREAMING_CHUNK_TARGET=4 STREAMING_FREQUENCY=0.5
        FILES ${WORK_DIR}/sturdy_player.xml data/entities/player.xml INPUT ${input})
    scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
endforeach()

file(GLOB_RECURSE saved RELATIVE ${WORK_DIR}/first/save00 ${WORK_DIR}/first/save00/*)
file(GLOB_RECURSE saved_again RELATIVE ${WORK_DIR}/second/save00 ${WORK_DIR}/second/save00/*)
list(LENGTH saved count)
if(count LESS 10)
    message(FATAL_ERROR "the first run saved only ${count} files: ${saved}")
endif()
if(NOT saved STREQUAL saved_again)
    message(FATAL_ERROR "the runs saved different files:\n${saved}\n---\n${saved_again}")
endif()
# The saves name the run's session file by the clock; everything else must match.
function(saved_xml out_var run kind path)
    set(SCENARIO_DIR ${WORK_DIR}/${run})
    scenario_save_xml(xml ${kind} save00/${path})
    string(REGEX REPLACE "sessions/[0-9]+-[0-9]+" "sessions/<stamp>" xml "${xml}")
    set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()
foreach(path IN LISTS saved)
    if(path STREQUAL "player.vadiriruv" OR path STREQUAL "world_state.vadiriruv")
        string(REPLACE ".vadiriruv" "" kind "${path}")
        saved_xml(one first ${kind} ${path})
        saved_xml(two second ${kind} ${path})
    else()
        file(SHA256 ${WORK_DIR}/first/save00/${path} one)
        file(SHA256 ${WORK_DIR}/second/save00/${path} two)
    endif()
    if(NOT one STREQUAL two)
        message(FATAL_ERROR "save00/${path} differs between two runs of the same seed and input")
    endif()
endforeach()
