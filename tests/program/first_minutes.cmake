# A new player's first minutes on the shipped data, in a world no other run uses. The player stands
# still for a minute and comes to no harm. The same start, played on from ten seconds in one folder as
# a player would, each start continuing the last one's save: the player walks east to the homing wand
# and the cards by the start, takes the wand and a card with E, equips the wand with the wheel and fires
# it at the first dummy until its health bar falls; walks west to the flasks, takes the water flask and
# sprays it at the ground, and kicks the crate by the start; walks east, hopping where something holds
# it up, to the pressure plate by the gate east of the altar and onto it in measured steps, which opens
# the gate, and on east through it to the cave brute two chunks east of the start's, where it stands
# until the brute clubs it to death; the game-over screen's New game restarts the program into a new
# world, which is saved when it quits; the next start continues that game with its new player where it
# stood. Each start that plays is steered by a script (steer/first_minutes_*.lua) that finds what it
# goes for in the world as it stands. Copies
# of the player and the dummy report their hits and deaths, and the player twice a second where it and
# the props, flasks and creatures near it stand, for the checks. A screenshot is taken at each step.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The run's own statistics file (the session's, plain XML).
function(run_stats out_var)
    file(GLOB run_files ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
    list(SORT run_files)
    list(GET run_files -1 run_file)
    file(READ ${run_file} run)
    set(${out_var} "${run}" PARENT_SCOPE)
endfunction()

# The lines of the report nearest the world frame (the last at or before it with LESS_EQUAL, the first at
# or after it with GREATER_EQUAL), and that report's frame.
function(reports_at frame comparison frame_var out_var)
    string(REGEX MATCHALL "minutes [0-9]+ player" starts "${SCENARIO_LOG}")
    set(chosen)
    foreach(start IN LISTS starts)
        string(REGEX MATCH "[0-9]+" at "${start}")
        if(at ${comparison} frame)
            if(comparison STREQUAL "LESS_EQUAL" OR NOT chosen)
                set(chosen ${at})
            endif()
        endif()
    endforeach()
    if(NOT chosen)
        message(FATAL_ERROR "no report ${comparison} frame ${frame}")
    endif()
    string(REGEX MATCHALL "LUA: minutes ${chosen} [^\n]*" lines "${SCENARIO_LOG}")
    string(REPLACE ";" "\n" lines "${lines}")
    set(${frame_var} ${chosen} PARENT_SCOPE)
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# A position the steering logs, to a tenth of a pixel.
set(number "[-0-9]+[.][0-9]")

set(files)
scenario_reporting_copy(entities/player.xml player files)
# The dummy's copy reports its hits as the damage run's does.
file(READ ${DATA_DIR}/entities/props/target_dummy.xml dummy)
string(REPLACE "<HealthBarComponent />"
    "<HealthBarComponent />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/dummy_report.lua\" script_death=\"data/scripts/scenario/dummy_report.lua\" />"
    dummy "${dummy}")
file(WRITE ${WORK_DIR}/copies/target_dummy.xml "${dummy}")
list(APPEND files ${WORK_DIR}/copies/target_dummy.xml data/entities/props/target_dummy.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)
file(READ ${WORK_DIR}/copies/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/minutes_report.lua\" execute_every_n_frame=\"30\" />"
    player "${player}")
file(WRITE ${WORK_DIR}/copies/entities/player.xml "${player}")
list(APPEND files ${CMAKE_CURRENT_LIST_DIR}/data/minutes_report.lua data/scripts/scenario/minutes_report.lua)

# Standing still for a minute: no harm, nothing shot.
scenario_run(stand SEED 8210 FRAMES 3620 SHIPPED_WINDOW FILES ${files} INPUT "3600: kd F2" "3600: ku F2")
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
scenario_player(player)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
scenario_expect_number("the player's hp after a minute standing" "${hp}" EQUAL ${max_hp})
run_stats(run)
scenario_xml_value(shot "${run}" stats projectiles_shot)
scenario_expect_number("projectiles shot while standing" "${shot}" EQUAL 0)

# The same start played on, from ten seconds in: a player who stands a whole minute stands on into
# the shower's water, and by the crate at the flasks it sank into the ground over the gas pocket
# (left to the pocket's own runs).
scenario_run(minutes SEED 8210 FRAMES 620 SHIPPED_WINDOW FILES ${files} INPUT "600: kd F2" "600: ku F2")
scenario_expect_not_in_log("player hurt")

# East to the wand, E until the wand and the card beside it are taken, the wheel, and shots at the
# first dummy until its hit points fall (the first hits take 0.7 of its 2). Held for four seconds,
# they killed it once the yard's grazer, kept east of the barrels now that bodies are ground, no longer
# wandered among the dummies catching some of them.
scenario_run(minutes AGAIN FRAMES 3000 STEER first_minutes_wand.lua)
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
scenario_player(player)
expect_in("${player}" "wand_homing.png" "the player's wands after E by the start")
run_stats(run)
scenario_xml_value(items "${run}" stats items)
scenario_expect_number("items picked up" "${items}" GREATER_EQUAL 2)
scenario_xml_value(shot "${run}" stats projectiles_shot)
scenario_expect_number("projectiles shot at the dummies" "${shot}" GREATER 0)
# The dummy's hits are the homing bolts'; its hit points, reported twice a second, fall.
scenario_expect_log("dummy damage 0.")
expect_in("${SCENARIO_LOG}" "$damage_projectile" "the dummy's hits")
string(REGEX MATCHALL "minutes [0-9]+  [0-9]+ [-0-9.]+ [-0-9.]+ hp [0-9.e-]+" dummies "${SCENARIO_LOG}")
set(lowest 2)
foreach(report IN LISTS dummies)
    string(REGEX MATCH "hp ([0-9.e-]+)$" found "${report}")
    if(CMAKE_MATCH_1 LESS lowest)
        set(lowest ${CMAKE_MATCH_1})
    endif()
endforeach()
scenario_expect_number("the lowest hit points of a dummy of 2" "${lowest}" LESS 2)
scenario_expect_not_in_log("dummy death")

# West to the flasks, with a hop onto the crate by the start, on which the water flask lies: the player
# passes through a wooden body's cells, so E takes the flask from on top of it; 5 brings it to the hand
# and the right button sprays it at the ground.
scenario_run(minutes AGAIN FRAMES 3000 STEER first_minutes_flask.lua)
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
if(NOT from_quick MATCHES "<Material count=\"([0-9.]+)\" material=\"(water|healing_liquid)\"")
    message(FATAL_ERROR "no flask of water in the saved player's quick slots")
endif()
scenario_expect_number("the flask's ${CMAKE_MATCH_2} left after the spray" "${CMAKE_MATCH_1}" LESS 1000)
expect_in("${player}" "<PotionComponent _enabled=\"1\"" "the flask in the hand")

# Then to the crate by the start and a kick at it, from its east side, aimed west and up over the
# flasks on the camp's ledge just west of it (a crate kicked low broke them, and their polymorphine
# turned the player into a sheep). The crate rests on the hill's loose soil, slid a little down the
# slope toward the pond from where it fell, so the steering finds it where it lies and stops 12 pixels
# east of its centre.
scenario_run(minutes AGAIN FRAMES 3000 STEER first_minutes_kick.lua)
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
run_stats(run)
scenario_xml_value(kicks "${run}" stats kicks)
scenario_expect_number("kicks" "${kicks}" GREATER_EQUAL 1)
# The kick moved the crate beside the player: the crate that stood within a crate's width west of the
# player and on its level before the kick stands more than 6 pixels from there half a second after it
# (or is gone, burst where it fell).
if(NOT SCENARIO_LOG MATCHES "steer: before the kick: player at (${number}) (${number}), crate ([0-9]+) at (${number}) (${number})")
    message(FATAL_ERROR "the steering logged no crate before the kick")
endif()
set(crate ${CMAKE_MATCH_3})
set(at ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5})
list(TRANSFORM at REPLACE "[.].*" "")
list(GET at 0 px)
list(GET at 1 py)
list(GET at 2 crate_x)
list(GET at 3 crate_y)
math(EXPR dx "${px} - ${crate_x}")
math(EXPR dy "${py} - ${crate_y}")
scenario_expect_number("the crate's distance west of the player before the kick" "${dx}" GREATER 0)
scenario_expect_number("the crate's distance west of the player before the kick" "${dx}" LESS 30)
scenario_expect_number("the player's height over the crate before the kick" "${dy}" GREATER -20)
scenario_expect_number("the player's height over the crate before the kick" "${dy}" LESS 20)
if(SCENARIO_LOG MATCHES "steer: after the kick: crate ${crate} at (${number}) (${number})")
    set(at ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    list(TRANSFORM at REPLACE "[.].*" "")
    list(GET at 0 after_x)
    list(GET at 1 after_y)
    math(EXPR moved "(${after_x} - ${crate_x}) * (${after_x} - ${crate_x}) + (${after_y} - ${crate_y}) * (${after_y} - ${crate_y})")
    scenario_expect_number("the square of the kicked crate's move in pixels" "${moved}" GREATER 36)
elseif(NOT SCENARIO_LOG MATCHES "steer: after the kick: crate ${crate} gone")
    message(FATAL_ERROR "the steering logged nothing of the crate after the kick")
endif()

# East past the gantry, the yard and the shop, hopping over what holds the walker up, to the pressure
# plate by the brick gate east of the altar, and onto it in steps each measured from where the player
# stands, since how long the walk hangs at the kicked crate or a bump on the way changes with every draw
# of the world; the plate opens the gate.
scenario_run(minutes AGAIN FRAMES 4000 STEER first_minutes_plate.lua)
scenario_expect_not_in_log("LUA Error" "Lua error")
scenario_expect_log("pressure plate: gate opened")
if(NOT SCENARIO_LOG MATCHES "steer: on the plate: player at (${number}) ${number}, plate at (${number}) ")
    message(FATAL_ERROR "the steering logged no stand on the plate")
endif()
set(x ${CMAKE_MATCH_1})
set(plate_x ${CMAKE_MATCH_2})
set(at ${x} ${plate_x})
list(TRANSFORM at REPLACE "[.].*" "")
list(GET at 0 off)
list(GET at 1 plate)
math(EXPR off "${off} - ${plate}")
scenario_expect_number("the player's distance from the plate's centre (${x} by ${plate_x})" "${off}" GREATER -5)
scenario_expect_number("the player's distance from the plate's centre (${x} by ${plate_x})" "${off}" LESS 5)

# The plate opens the gate; the player walks on east through it, with a hop over the tripwire beyond
# it, and on east, hopping where held up, until the cave brute that waits two chunks east of the start's
# (far from where a newcomer looks round the start and the shop) comes at it; there it stands, hopping
# now and then, until the brute has clubbed it to death. A brute that keeps away ten seconds the player
# goes after. The game-over screen's next button shows the statistics page, whose New game (above
# Quit) starts a new world, saved when the restarted game quits.
# New game restarts the program, which starts the new game without the playback and the steering: a
# command beside the game passes its output on and quits the restarted game once its new player has
# played a few seconds. The log file is the restarted game's; the output holds both games' lines, and
# the first game's steering ends with the click on New game instead of its "steer: done".
_scenario_write_playback(${SCENARIO_DIR}/scenario_input.txt 8210 12000 "")
_scenario_copy_steering(${SCENARIO_DIR} first_minutes_brute.lua)
file(REMOVE ${SCENARIO_DIR}/logger.txt)
set(RUN_PROGRAM_PIPE sh ${CMAKE_CURRENT_LIST_DIR}/data/quit_restarted_game.sh ${PROGRAM})
run_program(${SCENARIO_DIR} out -always_store_userdata_in_workdir -play scenario_input.txt
    -steer data/scripts/scenario/steer_run.lua)
set(RUN_PROGRAM_PIPE)
file(READ ${SCENARIO_DIR}/logger.txt SCENARIO_LOG)
set(SCENARIO_OUT "${out}")
expect_not_in("${out}" "LUA Error" "the output of the fight and the new game")
if(out MATCHES "steer: failed: [^\n]*")
    message(FATAL_ERROR "the fight: ${CMAKE_MATCH_0}")
endif()
expect_in("${out}" "steer: clicking New game" "the output of the fight (the steering did not reach New game)")
# The brute's club: melee hits by the entity the report names the cave brute, and a death by them.
string(REGEX MATCHALL "minutes [0-9]+ cave_brute [0-9]+ " brutes "${out}")
set(clubbed 0)
foreach(brute IN LISTS brutes)
    string(REGEX MATCH "cave_brute ([0-9]+)" found "${brute}")
    if(out MATCHES "player hurt [0-9.]+ [$]damage_melee by ${CMAKE_MATCH_1} at")
        set(clubbed 1)
    endif()
endforeach()
scenario_expect_number("melee hits on the player by the cave brute" "${clubbed}" EQUAL 1)
expect_in("${out}" "player death $damage_melee" "the output of the fight")
expect_in("${out}" "HandleEvent - Player Entity Destroyed\n" "the output of the fight")
file(GLOB sessions ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
set(cause)
foreach(session IN LISTS sessions)
    file(READ ${session} text)
    if(text MATCHES "killed_by=\"([^\"]*)\"" AND NOT CMAKE_MATCH_1 STREQUAL "")
        set(cause "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT cause MATCHES "^[Cc]ave[_ ]brute")
    message(FATAL_ERROR "the run's cause of death: '${cause}'")
endif()
# The restarted game made a new world and a new player, and saved them in this folder when it quit.
expect_not_in("${SCENARIO_LOG}" "Doing playback" "the restarted game's log")
scenario_expect_log("Generating world state\n" "Loading player (new): data/entities/player.xml\n"
    "player saved to: ??SAV/player.vadiriruv\n")
scenario_player(player)
expect_not_in("${player}" "wand_homing.png" "the new game's player")
# Where the new player was saved standing.
scenario_xml_value(new_x "${player}" _Transform position.x)
scenario_xml_value(new_y "${player}" _Transform position.y)

# The next start continues the new game: its saved player, in its world, where it stood.
scenario_run(minutes AGAIN FRAMES 120 INPUT "100: kd F2" "101: ku F2")
scenario_expect_log("Loading world state: ??SAV/world_state.vadiriruv\n" "Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)" "Generating world state" "LUA Error" "Lua error")
reports_at(0 GREATER_EQUAL first_frame first)
string(REGEX MATCH "player ([-0-9]+)[.0-9]* ([-0-9]+)" found "${first}")
set(continued_x ${CMAKE_MATCH_1})
set(continued_y ${CMAKE_MATCH_2})
string(REGEX REPLACE "[.].*" "" new_x "${new_x}")
string(REGEX REPLACE "[.].*" "" new_y "${new_y}")
math(EXPR dx "${continued_x} - ${new_x}")
math(EXPR dy "${continued_y} - ${new_y}")
math(EXPR off "${dx} * ${dx} + ${dy} * ${dy}")
scenario_expect_number("the square of the continued player's distance from where it was saved" "${off}" LESS_EQUAL 9)
scenario_player(player)
expect_not_in("${player}" "wand_homing.png" "the continued player")
