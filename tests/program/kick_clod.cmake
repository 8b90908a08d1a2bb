# A kick knocks a loose clod out of its place, and a second one frees it once the game has held it fast.
# A clod of the hill's ground by the player comes loose and lies in the gap cut around it for more than
# ten seconds (steer/loose_clod.lua). Left alone it stays in its place; kicked, it flies up out of its
# place, falls back and slows to a stop against what it lands on, which, that long after it came loose,
# makes the game hold it fast where it lies (never in flight). A second kick frees it and it moves again.
# The saved worlds hold its cells (a body of collapsed concrete, the loose ground's material) in its place
# after the idle run and not after the kicks (steer/kick_loose_clod.lua, steer/loose_clod_idle.lua).
# Where a kicked clod goes is the world's chance (the rigid-body step's contact order), so the kick run
# kicks again at a clod left in its place and loosens a new clod on fresh ground east of the old ones
# when one flies out of sight or comes to rest out of the kick's reach; the checks below are of the last
# clod it loosened.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The sky stays dry: the run kicks its clods on dry ground, with no shower pooling in their gaps.
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
set(files FILES ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml
    ${CMAKE_CURRENT_LIST_DIR}/steer/loose_clod.lua data/scripts/scenario/loose_clod.lua)
set(number "-?[0-9]+")

# The place of the last clod the steering loosened (a run that meets a kick it cannot use may loosen
# another): its top-left corner in CMAKE_MATCH_1 and CMAKE_MATCH_2.
macro(last_clod_place)
    string(REGEX MATCHALL "steer: a clod loose at ${number} ${number}," loosened "${SCENARIO_LOG}")
    list(POP_BACK loosened last)
    if(NOT last MATCHES "steer: a clod loose at (${number}) (${number}),")
        message(FATAL_ERROR "the steering loosened no clod")
    endif()
endmacro()

function(clod_run name frames script)
    scenario_run(${name} SEED 4242 FRAMES ${frames} ARGS -single_threaded_loading STEER ${script} ${files})
    scenario_expect_not_in_log("LUA Error" "Lua error")
    last_clod_place()
    # The clod's place: the collapse mask's 34 pixels square.
    math(EXPR x1 "${CMAKE_MATCH_1} + 34")
    math(EXPR y1 "${CMAKE_MATCH_2} + 34")
    scenario_saved_cells(here concrete_collapsed ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${x1} ${y1} BODIES)
    message(STATUS "${name}: ${here} cells of the clod in its place")
    set(here ${here} PARENT_SCOPE)
    set(SCENARIO_LOG "${SCENARIO_LOG}" PARENT_SCOPE)
endfunction()

clod_run(idle 3000 loose_clod_idle.lua)
scenario_expect_number("cells of the idle clod in its place" "${here}" GREATER 150)
set(clod ${here})
clod_run(kick 18000 kick_loose_clod.lua)
math(EXPR few "${clod} / 10")
scenario_expect_number("cells of the kicked clod left in its place" "${here}" LESS ${few})
# In flight the clod's cells rose higher than its place's top; then it fell and lay still on the ground.
last_clod_place()
set(place_top ${CMAKE_MATCH_2})
if(NOT SCENARIO_LOG MATCHES "steer: the clod rose to (${number})\\.[0-9] and came to rest with its top at (${number})\\.[0-9]")
    message(FATAL_ERROR "the kicked clod was not seen to fly and come to rest")
endif()
scenario_expect_number("the kicked clod's highest top" "${CMAKE_MATCH_1}" LESS ${place_top})
# Slowed to a stop while awake, the clod was held fast by the game; the second kick freed it, and it
# moved again.
if(NOT SCENARIO_LOG MATCHES "steer: the second kick moved the clod by (${number})\\.[0-9]")
    message(FATAL_ERROR "the second kick was not seen")
endif()
scenario_expect_number("how far the second kick moved the clod" "${CMAKE_MATCH_1}" GREATER 10)
