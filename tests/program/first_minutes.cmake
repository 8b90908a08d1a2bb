# A new player's first minutes on the shipped data, in a world no other run uses. The player stands
# still for a minute and comes to no harm. The same start, played on from ten seconds in one folder as
# a player would, each start continuing the last one's save: the player walks east to the homing wand and the cards by the start, takes the wand and a
# card with E, equips the wand with the wheel and fires it at the first dummy until its health bar
# falls; walks west to the flasks, takes the water flask and sprays it at the ground, and kicks the
# crate by the start; walks east, hopping, to short of the altar and on in measured steps to the
# pressure plate by the gate east of it, which opens the gate, and on east through it towards the low
# ground where the cave brute roams, far from the yard's grazers, meets the brute on the way, and
# waits for it by a crate, where it clubs the player to death; the game-over screen's New game
# restarts the program into a new world, which is saved when it quits; the next start continues that
# game with its new player where it stood. Copies of the player and the dummy report their hits and
# deaths, and the player twice a second where it and the props, flasks and creatures near it stand: the
# runs steer by it. A screenshot is taken at each step.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The run's own statistics file (the session's, plain XML).
function(run_stats out_var)
    file(GLOB run_files ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
    list(SORT run_files)
    list(GET run_files -1 run_file)
    file(READ ${run_file} run)
    set(${out_var} "${run}" PARENT_SCOPE)
endfunction()

# The last report of the player: its x, y and hit points.
function(last_player_report x_var y_var hp_var)
    string(REGEX MATCHALL "minutes [0-9]+ player [-0-9.]+ [-0-9.]+ hp [-0-9.e]+" reports "${SCENARIO_LOG}")
    if(NOT reports)
        message(FATAL_ERROR "the run reported no player")
    endif()
    list(GET reports -1 last)
    string(REGEX MATCH "player ([-0-9.]+) ([-0-9.]+) hp ([-0-9.e]+)" found "${last}")
    set(${x_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${y_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
    set(${hp_var} ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()

# The world frame at which the last run's input frame took a screenshot (both are in its log).
function(world_frame_of input_frame out_var)
    if(NOT SCENARIO_LOG MATCHES "\n${input_frame} Saving a screenshot to: [^\n]*-0*([0-9]+)[.]png")
        message(FATAL_ERROR "no screenshot at input frame ${input_frame} in the log")
    endif()
    set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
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

# The prop of the report's lines nearest the player at (px, py) on its level (within 40 pixels across
# and 20 up or down): its id, x and y (whole pixels); an empty id without one.
function(prop_nearest lines px py id_var x_var y_var)
    string(REGEX MATCHALL "minutes [0-9]+  [0-9]+ [-0-9]+[.0-9]* [-0-9]+" props "${lines}")
    set(best)
    foreach(prop IN LISTS props)
        string(REGEX MATCH "  ([0-9]+) ([-0-9]+)[.0-9]* ([-0-9]+)" found "${prop}")
        math(EXPR dx "${CMAKE_MATCH_2} - ${px}")
        math(EXPR dy "${CMAKE_MATCH_3} - ${py}")
        if(dx LESS 0)
            math(EXPR dx "0 - ${dx}")
        endif()
        if(dx LESS 40 AND dy GREATER -20 AND dy LESS 20 AND (NOT best OR dx LESS best_dx))
            set(best ${CMAKE_MATCH_1})
            set(best_dx ${dx})
            set(best_x ${CMAKE_MATCH_2})
            set(best_y ${CMAKE_MATCH_3})
        endif()
    endforeach()
    set(${id_var} "${best}" PARENT_SCOPE)
    set(${x_var} "${best_x}" PARENT_SCOPE)
    set(${y_var} "${best_y}" PARENT_SCOPE)
endfunction()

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

# East to the wand, E twice, the wheel, and shots at the first dummy until its health bar falls: half
# a second of them, whose first hits take 0.7 of its 2 hit points. Held for four seconds,
# they killed it once the yard's grazer, kept east of the barrels now that bodies are ground, no longer
# wandered among the dummies catching some of them.
scenario_run(minutes AGAIN FRAMES 440
    INPUT "10: kd F2" "11: ku F2" "20: kd D" "38: ku D" "60: kd E" "61: ku E" "90: kd E" "91: ku E"
          "100: kd F2" "101: ku F2" "110: md 400 140 wheel_up" "111: mu 400 140 wheel_up" "130: mm 870 440"
          "160: md 870 440 left" "190: mu 870 440 left" "300: kd F2" "301: ku F2" "410: kd F2" "411: ku F2")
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

# West to the flasks, with a hop over the crate by the start, on which the water flask lies: the player
# passes through a wooden body's cells, so E takes the flask on the way down, before the player lands in
# the crate beside the healing flask; 5 brings it to the hand and the right button sprays it at the
# ground.
last_player_report(x y hp)
string(REGEX REPLACE "[.].*" "" x "${x}")
math(EXPR walk "${x} - 170")
if(walk LESS 1)
    set(walk 1)
endif()
math(EXPR walk_end "10 + ${walk}")
# The hop starts 27 frames before the walk's end (the player is over the crate then), and lasts 16.
math(EXPR hop "${walk_end} - 27")
if(hop LESS 11)
    set(hop 11)
endif()
math(EXPR hop_end "${hop} + 16")
math(EXPR take "${walk_end} + 23")
math(EXPR take_up "${take} + 1")
scenario_run(minutes AGAIN FRAMES 280
    INPUT "10: kd A" "${hop}: kd W" "${hop_end}: ku W" "${walk_end}: ku A" "${take}: kd E" "${take_up}: ku E"
          "100: kd F2" "101: ku F2" "110: kd Digit5" "111: ku Digit5" "120: mm 600 600"
          "150: md 600 600 right" "180: kd F2" "181: ku F2" "210: mu 600 600 right" "250: kd F2" "251: ku F2")
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
if(NOT from_quick MATCHES "<Material count=\"([0-9.]+)\" material=\"(water|healing_liquid)\"")
    message(FATAL_ERROR "no flask of water in the saved player's quick slots")
endif()
scenario_expect_number("the flask's ${CMAKE_MATCH_2} left after the spray" "${CMAKE_MATCH_1}" LESS 1000)
expect_in("${player}" "<PotionComponent _enabled=\"1\"" "the flask in the hand")

# Then to the crate by the start and a kick at it, from its east side, aimed west. Where the crate
# lies is measured from the last report: it rests on the hill's loose soil, slid a little down the slope
# toward the pond from where it fell, so a walk of fixed frames misses it.
# The crate is the prop nearest the player on its level; the player stops 12 pixels east of its centre
# (a crate is 20 pixels wide; the kick reaches 3 pixels either side of a point 3 pixels ahead of the
# player).
reports_at(999999 LESS_EQUAL last_frame last)
string(REGEX MATCH "player ([-0-9]+)[.0-9]* ([-0-9]+)" found "${last}")
set(px ${CMAKE_MATCH_1})
prop_nearest("${last}" ${px} ${CMAKE_MATCH_2} crate crate_x crate_y)
if(NOT crate)
    message(FATAL_ERROR "no crate by the player (${px}) after the spray:\n${last}")
endif()
math(EXPR off "${crate_x} + 12 - ${px}")
set(key D)
if(off LESS 0)
    set(key A)
    math(EXPR off "0 - ${off}")
endif()
math(EXPR walk "${off} * 60 / 56")
if(walk LESS 2)
    set(walk 2)
endif()
math(EXPR walk_end "20 + ${walk}")
math(EXPR aim "${walk_end} + 20")
math(EXPR kick "${walk_end} + 60")
math(EXPR kick_up "${kick} + 2")
math(EXPR shot "${kick} + 20")
math(EXPR shot_up "${shot} + 1")
math(EXPR late "${kick} + 100")
math(EXPR late_up "${late} + 1")
# The two runs take the 520 frames the spray and the kick always took, so that the walk east after
# them starts when it did.
set(frames 240)
math(EXPR aim_shot "${aim} + 1")
scenario_run(minutes AGAIN FRAMES ${frames}
    INPUT "20: kd ${key}" "${walk_end}: ku ${key}" "${aim}: mm 300 440" "${aim}: kd F2" "${aim_shot}: ku F2"
          "${kick}: kd F" "${kick_up}: ku F" "${shot}: kd F2" "${shot_up}: ku F2" "${late}: kd F2" "${late_up}: ku F2")
scenario_expect_not_in_log("LUA Error" "Lua error" "player hurt")
run_stats(run)
scenario_xml_value(kicks "${run}" stats kicks)
scenario_expect_number("kicks" "${kicks}" GREATER_EQUAL 1)
# The kick moved the crate beside the player: the prop that stood within a crate's width west of the
# player at the last report before the kick stands elsewhere at the first report after
# it (or is gone, burst where it fell or flown out of the report's reach). The kick lands 18 frames
# after its key.
world_frame_of(${aim_shot} at_shot)
math(EXPR kick "${at_shot} - ${aim_shot} + ${kick}")
math(EXPR after "${kick} + 18 + 10")
reports_at(${kick} LESS_EQUAL before_frame before)
reports_at(${after} GREATER_EQUAL after_frame after)
string(REGEX MATCH "player ([-0-9]+)[.0-9]* ([-0-9]+)" found "${before}")
set(px ${CMAKE_MATCH_1})
set(py ${CMAKE_MATCH_2})
set(crate)
string(REGEX MATCHALL "minutes [0-9]+  ([0-9]+) ([-0-9]+)[.0-9]* ([-0-9]+)[.0-9]*\t" props "${before}")
foreach(prop IN LISTS props)
    string(REGEX MATCH "  ([0-9]+) ([-0-9]+)[.0-9]* ([-0-9]+)" found "${prop}")
    math(EXPR dx "${px} - ${CMAKE_MATCH_2}")
    math(EXPR dy "${py} - ${CMAKE_MATCH_3}")
    if(NOT crate AND dx GREATER 0 AND dx LESS 30 AND dy GREATER -20 AND dy LESS 20)
        set(crate ${CMAKE_MATCH_1})
        set(crate_x ${CMAKE_MATCH_2})
        set(crate_y ${CMAKE_MATCH_3})
    endif()
endforeach()
if(NOT crate)
    message(FATAL_ERROR "no crate beside the player (${px} ${py}) before the kick:\n${before}")
endif()
if(after MATCHES "  ${crate} ([-0-9]+)[.0-9]* ([-0-9]+)")
    math(EXPR moved "(${CMAKE_MATCH_1} - ${crate_x}) * (${CMAKE_MATCH_1} - ${crate_x}) + (${CMAKE_MATCH_2} - ${crate_y}) * (${CMAKE_MATCH_2} - ${crate_y})")
    scenario_expect_number("the square of the kicked crate's move in pixels" "${moved}" GREATER 36)
endif()

# East past the gantry, the yard and the shop, hopping now and then over what stands in the way, to
# short of the altar; then on over it to the pressure plate by the brick gate east of the altar, in
# steps each measured from where the player's last report puts it, since how long the walk hangs at the
# kicked crate or a bump on the way changes with every draw of the world.
set(input "20: kd D")
scenario_hops(input 100 400 60 10)
list(APPEND input "420: ku D" "480: kd F2" "481: ku F2")
scenario_run(minutes AGAIN FRAMES 500 INPUT ${input})
scenario_expect_not_in_log("LUA Error" "Lua error")
# A walk held at the kicked crate or a bump longer than usual ends before the plate is in sight: it
# goes on east, hopping, until the plate is reported.
foreach(more RANGE 1 3)
    if(SCENARIO_LOG MATCHES "minutes [0-9]+ pressure_plate [0-9]+ ([-0-9]+)")
        break()
    endif()
    scenario_run(minutes AGAIN FRAMES 260 INPUT "10: kd D" "40: kd W" "50: ku W" "100: kd W" "110: ku W"
        "160: kd W" "170: ku W" "200: ku D")
    scenario_expect_not_in_log("LUA Error" "Lua error")
endforeach()
if(NOT SCENARIO_LOG MATCHES "minutes [0-9]+ pressure_plate [0-9]+ ([-0-9]+)")
    message(FATAL_ERROR "no pressure plate near the player on the walk east")
endif()
set(plate_x ${CMAKE_MATCH_1})
# The player walks about 56 pixels a second (over the altar's stairs a little less, which about makes up
# for its slide once the key is let go); a hop at the start of each step but a short one takes it onto
# the stairs. Three steps at most, each measured after.
set(on_plate 0)
foreach(step RANGE 1 4)
    last_player_report(x y hp)
    string(REGEX REPLACE "[.].*" "" x "${x}")
    math(EXPR off "${plate_x} - ${x}")
    if(off GREATER -5 AND off LESS 5)
        set(on_plate 1)
        break()
    endif()
    if(step EQUAL 4)
        break()
    endif()
    set(key D)
    if(off LESS 0)
        set(key A)
        math(EXPR off "0 - ${off}")
    endif()
    math(EXPR walk "${off} * 60 / 56")
    if(walk LESS 2)
        set(walk 2)
    endif()
    math(EXPR walk_end "10 + ${walk}")
    math(EXPR frames "${walk_end} + 60")
    math(EXPR shot_end "${walk_end} + 1")
    set(input "10: kd ${key}")
    if(walk_end GREATER 20)
        list(APPEND input "12: kd W" "20: ku W")
    endif()
    scenario_run(minutes AGAIN FRAMES ${frames}
        INPUT ${input} "${walk_end}: ku ${key}" "${walk_end}: kd F2" "${shot_end}: ku F2")
    scenario_expect_not_in_log("LUA Error" "Lua error")
endforeach()
scenario_expect_number("the player on the pressure plate (${x} by the plate's ${plate_x})" "${on_plate}" EQUAL 1)

# The plate opens the gate; the player walks on east through it, with a hop at the tripwire beyond it,
# towards the low ground where the cave brute roams, more than 200 pixels from the yard's grazers: by
# the plate the brute saw a grazer, better prey than the player, and left the fight for it. There the
# player walks on past the dip at x 800, with a hop out of it, to the chunk's crate, which lies on the
# ground within the brute's sight of its roaming and stops it (from the dip it turned back short of
# seeing the player). The brute meets the player on the way, clubs it and follows it to the crate,
# where the player waits, hopping now and then, and kicks the crate off east once the brute has
# stood beside it a while (a kick as the player stopped caught the brute at its side and killed it),
# and the brute clubs the player to death. The game-over screen's next button shows the statistics
# page, whose New game (above Quit) starts a new world, saved when Escape quits.
# Where that crate lies is measured from the last report on the plate: the player stops 12 pixels west
# of its centre, within the kick's reach of its cells (from 8 pixels short of it, in the dip, the kick
# missed, and the crate kept the brute turning back east of it). Over the tripwire and the dip the
# player walks about 240 pixels in 260 frames.
reports_at(999999 LESS_EQUAL plate_frame on_plate_lines)
string(REGEX MATCH "player ([-0-9]+)[.0-9]* ([-0-9]+)" found "${on_plate_lines}")
set(px ${CMAKE_MATCH_1})
string(REGEX MATCHALL "minutes [0-9]+ crate [0-9]+ [-0-9]+" crates "${on_plate_lines}")
set(crate_x)
foreach(crate IN LISTS crates)
    string(REGEX MATCH "([-0-9]+)$" found "${crate}")
    if(CMAKE_MATCH_1 GREATER px AND (NOT crate_x OR CMAKE_MATCH_1 LESS crate_x))
        set(crate_x ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT crate_x)
    message(FATAL_ERROR "no crate east of the player (${px}) on the plate:\n${on_plate_lines}")
endif()
math(EXPR walk_end "60 + (${crate_x} - 12 - ${px}) * 13 / 12")
math(EXPR aim "${walk_end} + 10")
math(EXPR kick "${walk_end} + 140")
math(EXPR kick_up "${kick} + 2")
set(input "60: kd D" "100: kd W" "118: ku W" "250: kd W" "262: ku W" "300: kd F2" "301: ku F2" "${walk_end}: ku D"
    "${aim}: mm 1100 250" "${kick}: kd F" "${kick_up}: ku F")
foreach(frame RANGE 600 2100 300)
    math(EXPR shot_end "${frame} + 1")
    math(EXPR hop "${frame} + 2")
    math(EXPR hop_end "${frame} + 12")
    list(APPEND input "${frame}: kd F2" "${shot_end}: ku F2" "${hop}: kd W" "${hop_end}: ku W")
endforeach()
list(APPEND input "2400: kd F2" "2401: ku F2"
    "2450: mm 639 305" "2455: md 639 305 left" "2457: mu 639 305 left" "2500: kd F2" "2501: ku F2"
    "2550: mm 639 442" "2555: md 639 442 left" "2557: mu 639 442 left" "2700: kd F2" "2701: ku F2")
# New game restarts the program, which starts the new game without the playback: a command beside
# the game passes its output on and quits the restarted game once its new player has played a few
# seconds. The log file is the restarted game's; the output holds both games' lines.
_scenario_write_playback(${SCENARIO_DIR}/scenario_input.txt 8210 2800 "${input}")
file(REMOVE ${SCENARIO_DIR}/logger.txt)
set(RUN_PROGRAM_PIPE sh ${CMAKE_CURRENT_LIST_DIR}/data/quit_restarted_game.sh ${PROGRAM})
run_program(${SCENARIO_DIR} out -always_store_userdata_in_workdir -play scenario_input.txt)
set(RUN_PROGRAM_PIPE)
file(READ ${SCENARIO_DIR}/logger.txt SCENARIO_LOG)
set(SCENARIO_OUT "${out}")
expect_not_in("${out}" "LUA Error" "the output of the fight and the new game")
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
