# The outpost of the west hills and what lies there, in the running game (the outpost's chunk starts at
# x -1536; the waystone stands 120 pixels in, the chronicle, the ward stone and the charm 16 pixels apart
# after it, the storm pylons at 240 and 320, the lantern post at 480).
# - The player set down by the chronicle picks it up with E: the saved player holds the book, and the
#   picture shows its text in the box of its item slot.
# - A player between the storm pylons is hurt by their arcs; by the waystone, out of their reach, it is not.
# - The ward stone is picked up with E and taken in hand with the key of its quick slot (5, the first
#   item slot) or a notch of the wheel; the saved player holds it with its ring. Beside it the steady
#   charm is picked up too, and the open inventory shows both in their item slots.
# - The ward in hand turns a stranger's bolt away: the player is not hurt and the ward's energy is spent
#   (it recharges); with the ward picked up but the wand in hand, the same bolt hurts the player.
# - The lantern at the outpost's east edge hangs still from the hook of its post; a bolt from the player
#   beside it swings it about its ring, and it still hangs there after the swing; saved mid-swing by the
#   quit, it comes back in the continued game hanging from the same nail.
# Every run keeps a picture (F2) and no script fails.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_copy(entities/player.xml player reporting)

function(expect_one_picture what)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of ${what}" "${count}" EQUAL 1)
endfunction()

# The book: E by it, then the inventory open and the mouse on the book's item slot (the first of the
# items, right of the wands), whose box shows its text, for the picture.
scenario_run(book SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1400 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading STEER outpost_book.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
expect_in("${from_quick}" "book_chronicle.png" "the quick inventory after E by the chronicle")
expect_one_picture("the chronicle")

# The pylons: hurt between them, not by the waystone, over eight of their arcs.
foreach(place between:-1256 away:-1416)
    string(REPLACE ":" ";" place "${place}")
    list(GET place 0 name)
    list(GET place 1 x)
    scenario_run(pylons_${name} SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=${x} DESIGN_PLAYER_START_POS_Y=-250
        ARGS -single_threaded_loading STEER outpost_pylons.lua FILES ${reporting})
    scenario_expect_not_in_log("Lua error" "LUA Error")
    string(REGEX MATCHALL "player hurt [0-9.]+ [^\n]*" hurts "${SCENARIO_LOG}")
    list(LENGTH hurts hurts_${name})
    expect_one_picture("the pylons")
endforeach()
message(STATUS "pylons: ${hurts_between} hurts between them, ${hurts_away} by the waystone")
scenario_expect_number("hurts between the pylons" "${hurts_between}" GREATER 0)
scenario_expect_number("hurts by the waystone" "${hurts_away}" EQUAL 0)

# The ward: the player set down by the ward stone picks it up with E; then either the key of its quick
# slot or a notch of the wheel up (from the wand in hand back round to the last item) takes it in hand:
# the saved player holds it, its shield and ring running, and the wand is put away.
function(expect_ward_in_hand how)
    scenario_player(player)
    string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
    string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
    expect_in("${from_quick}" "item_name=\"$item_shield_ward\"" "the quick inventory after E by the ward stone")
    expect_in("${from_quick}" "<EnergyShieldComponent _enabled=\"1\"" "the ward stone in hand after ${how}")
    string(REGEX MATCH "_enabled=\"([01])\" _tags=\"enabled_in_hand\"[^>]*wand_bolt.png" found "${player}")
    scenario_expect_number("the bolt wand in hand after ${how}" "${CMAKE_MATCH_1}" EQUAL 0)
endfunction()

# The pictures wait for the banner of the biome to go, which would hide the player.
scenario_run(ward_key SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1384 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading STEER outpost_ward_key.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
expect_ward_in_hand("its key")
expect_one_picture("the ward in hand")

# With the wheel; then a step right to the charm, E, and the inventory open for the picture of both,
# the mouse on the first card of the first wand, whose box shows its description broken into lines.
scenario_run(ward_wheel SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1384 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading STEER outpost_ward_wheel.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
expect_ward_in_hand("a notch of the wheel")
scenario_player(player)
expect_in("${player}" "item_name=\"$item_charm_steady\"" "the player after E by the charm")
expect_one_picture("the ward and the charm")

# The ward at work: a stranger's bolt comes at the player from the right at frame 260 (250 frames after
# the player is made), with the ward in hand or with it only picked up; the player looks right, so that
# the hand and the ward face the shot. The picture is taken as the bolt is turned away.
list(GET reporting 0 player_copy)
file(READ ${player_copy} player_xml)
string(REPLACE "<LuaComponent script_damage_received"
    "<LuaComponent script_source_file=\"data/scripts/scenario/ward_shot.lua\" execute_every_n_frame=\"250\" execute_times=\"1\" />\n  <LuaComponent script_damage_received"
    player_xml "${player_xml}")
file(WRITE ${WORK_DIR}/shot_player/entities/player.xml "${player_xml}")
set(shot_files ${reporting})
list(REMOVE_AT shot_files 0)
list(INSERT shot_files 0 ${WORK_DIR}/shot_player/entities/player.xml)
list(APPEND shot_files ${CMAKE_CURRENT_LIST_DIR}/data/ward_shot.lua data/scripts/scenario/ward_shot.lua
     ${CMAKE_CURRENT_LIST_DIR}/data/stranger.xml data/entities/scenario/stranger.xml)
foreach(held ward:Digit5 wand:Digit1)
    string(REPLACE ":" ";" held ${held})
    list(GET held 0 name)
    list(GET held 1 key)
    # What the steering takes in hand.
    file(WRITE ${WORK_DIR}/shot_hand_${name}.lua "shot_hand_key = \"${key}\"\nshot_hand_what = \"${name}\"\n")
    scenario_run(shot_${name} SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1384 DESIGN_PLAYER_START_POS_Y=-250
        ARGS -single_threaded_loading STEER outpost_shot.lua
        FILES ${shot_files} ${WORK_DIR}/shot_hand_${name}.lua data/scripts/scenario/shot_hand.lua)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    scenario_expect_log("scenario stranger shot at frame 260")
    string(REGEX MATCHALL "player hurt [0-9.]+ [^\n]*" hurts "${SCENARIO_LOG}")
    list(LENGTH hurts hurts_${name})
    expect_one_picture("the stranger's shot")
    if(name STREQUAL "ward")
        scenario_player(player)
        string(REGEX MATCH "<EnergyShieldComponent _enabled=\"1\"[^>]* energy=\"([0-9.]+)\"" _ "${player}")
        set(ward_energy "${CMAKE_MATCH_1}")
    endif()
endforeach()
message(STATUS "the stranger's shot: ${hurts_ward} hurts with the ward in hand (its energy then ${ward_energy}), ${hurts_wand} with the wand")
scenario_expect_number("hurts with the ward in hand" "${hurts_ward}" EQUAL 0)
scenario_expect_number("the ward's energy after the shot" "${ward_energy}" LESS 1)
scenario_expect_number("hurts with the wand in hand" "${hurts_wand}" GREATER 0)

# The lantern, its place and turn reported every frame: the player set down between the chunk's crate and
# the post fires a bolt up at it once it has hung still a while (the steering logs the frame). Its nail
# is the top of its ring, 4 pixels above its middle when it hangs straight.
file(READ ${DATA_DIR}/entities/props/lantern.xml lantern)
string(REPLACE "</Entity>"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/lantern_report.lua\" execute_every_n_frame=\"1\" />\n</Entity>"
    lantern "${lantern}")
file(WRITE ${WORK_DIR}/copies/entities/props/lantern.xml "${lantern}")
scenario_run(lantern SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1072 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading STEER outpost_lantern.lua
    FILES ${WORK_DIR}/copies/entities/props/lantern.xml data/entities/props/lantern.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/lantern_report.lua data/scripts/scenario/lantern_report.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
expect_one_picture("the swinging lantern")
if(NOT SCENARIO_LOG MATCHES "steer: bolt fired at the lantern at frame ([0-9]+)")
    message(FATAL_ERROR "the steering did not say when it fired at the lantern")
endif()
set(shot_frame ${CMAKE_MATCH_1})
string(REGEX MATCHALL "lantern at frame [0-9]+ x -?[0-9]+ y -?[0-9]+ turn -?[0-9]+" reports "${SCENARIO_LOG}")
set(nail_x "")
set(still 0)
set(swing 0)
set(reach 0)
foreach(report ${reports})
    string(REGEX MATCH "frame ([0-9]+) x (-?[0-9]+) y (-?[0-9]+) turn -?([0-9]+)" _ "${report}")
    set(frame ${CMAKE_MATCH_1})
    set(turn ${CMAKE_MATCH_4})
    if(nail_x STREQUAL "")
        set(nail_x ${CMAKE_MATCH_2})
        math(EXPR nail_y "${CMAKE_MATCH_3} - 40")
    endif()
    math(EXPR d2 "(${CMAKE_MATCH_2} - ${nail_x}) * (${CMAKE_MATCH_2} - ${nail_x}) + (${CMAKE_MATCH_3} - ${nail_y}) * (${CMAKE_MATCH_3} - ${nail_y})")
    if(d2 GREATER reach)
        set(reach ${d2})
    endif()
    if(frame LESS shot_frame AND turn GREATER still)
        set(still ${turn})
    elseif(frame GREATER shot_frame AND turn GREATER swing)
        set(swing ${turn})
    endif()
endforeach()
list(LENGTH reports count)
message(STATUS "lantern: ${count} reports; turned at most ${still} mrad before the shot and ${swing} after; its middle at most sqrt(${reach}) tenths of a pixel from the nail")
scenario_expect_number("lantern reports" "${count}" GREATER 250)
scenario_expect_number("the lantern's turn before the shot (mrad)" "${still}" LESS 200)
scenario_expect_number("the lantern's swing after the shot (mrad)" "${swing}" GREATER 1000)
# Hanging, its middle stays 4 pixels from the nail whatever its turn; fallen, it would be far below.
scenario_expect_number("the lantern's middle from its nail, squared (tenths of a pixel)" "${reach}" LESS 3600)

# The quit saved the lantern mid-swing; in the continued game it hangs from the same nail, its middle
# 4 pixels from it whatever its turn (nailed elsewhere on its body or in the world, it would not be).
scenario_run(lantern AGAIN FRAMES 120 ARGS -single_threaded_loading)
scenario_expect_not_in_log("Lua error" "LUA Error")
string(REGEX MATCHALL "lantern at frame [0-9]+ x -?[0-9]+ y -?[0-9]+ turn -?[0-9]+" reports "${SCENARIO_LOG}")
set(nearest 1000000)
set(farthest 0)
foreach(report ${reports})
    string(REGEX MATCH "x (-?[0-9]+) y (-?[0-9]+)" _ "${report}")
    math(EXPR d2 "(${CMAKE_MATCH_1} - ${nail_x}) * (${CMAKE_MATCH_1} - ${nail_x}) + (${CMAKE_MATCH_2} - ${nail_y}) * (${CMAKE_MATCH_2} - ${nail_y})")
    if(d2 GREATER farthest)
        set(farthest ${d2})
    endif()
    if(d2 LESS nearest)
        set(nearest ${d2})
    endif()
endforeach()
list(LENGTH reports count)
message(STATUS "lantern continued: ${count} reports; its middle from sqrt(${nearest}) to sqrt(${farthest}) tenths of a pixel from the nail")
scenario_expect_number("lantern reports in the continued game" "${count}" GREATER 100)
scenario_expect_number("the continued lantern's middle from its nail, squared, at the nearest (tenths of a pixel)" "${nearest}" GREATER 1225)
scenario_expect_number("the continued lantern's middle from its nail, squared, at the farthest (tenths of a pixel)" "${farthest}" LESS 2025)
