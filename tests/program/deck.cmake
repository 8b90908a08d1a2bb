# The deck in the running game: the player's first wand is dealt shipped cards (as the wand bench would),
# and a report added to every deck projectile names it and its frame when it comes into the world.
# - A multicast casts the two spells after it in one shot, on the same frame, and both leave the wand.
# - A bearer bolt carries the spell after it in the wand and casts it where it hits the ground, later than
#   itself: a carried bomb blows a hole into the soil there, a carried bolt does not. A bolt with an
#   explosive tip blows one where it strikes.
# - A black hole fired into the hills far west of the start swallows the ground it drifts through: the
#   saved world holds fewer soil cells there than after a plain bolt along the same aim; so does a ground
#   eater, which eats a tunnel, and so does a digger, which bores one about a body wide down to the rock
#   under the soil.
# - A mason link in a multicast parts its two bolts and lays a wall of brick between them as they fly.
# - A rope hook thrown up at the practice yard's shelf lets down a rope from its underside.
# Every run keeps a picture (F2) and no gun script fails.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(GLOB projectiles ${DATA_DIR}/entities/projectiles/deck/*.xml)
set(report_files ${CMAKE_CURRENT_LIST_DIR}/data/deck_report.lua data/scripts/scenario/deck_report.lua)
foreach(file ${projectiles})
    get_filename_component(name ${file} NAME)
    file(READ ${file} xml)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_source_file=\"data/scripts/scenario/deck_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
        xml "${xml}")
    file(WRITE ${WORK_DIR}/projectiles/${name} "${xml}")
    list(APPEND report_files ${WORK_DIR}/projectiles/${name} data/entities/projectiles/deck/${name})
endforeach()

# The bolt wand dealt the cards, with the mana and room for them.
function(deck_files cards out_var)
    file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
    string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"${cards}\"" wand "${wand}")
    string(REPLACE "mana_max=\"100\"" "mana_max=\"400\"" wand "${wand}")
    string(REPLACE "deck_capacity=\"3\"" "deck_capacity=\"8\"" wand "${wand}")
    string(MAKE_C_IDENTIFIER "${cards}" tag)
    file(WRITE ${WORK_DIR}/wands/${tag}.xml "${wand}")
    set(${out_var} ${report_files} ${WORK_DIR}/wands/${tag}.xml data/entities/items/wand_bolt.xml PARENT_SCOPE)
endfunction()

# The frames at which the named projectile came into the world, in order.
function(cast_frames name out_var)
    string(REGEX MATCHALL "scenario cast ${name} at frame [0-9]+" lines "${SCENARIO_LOG}")
    set(frames)
    foreach(line ${lines})
        string(REGEX MATCH "[0-9]+$" frame "${line}")
        list(APPEND frames ${frame})
    endforeach()
    set(${out_var} "${frames}" PARENT_SCOPE)
endfunction()

function(expect_one_picture what)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of ${what}" "${count}" EQUAL 1)
endfunction()

# One click: the multicast's two spells on the click's frame.
deck_files("DOUBLE_CAST,LIGHT_BULLET,FIREBOLT" files)
scenario_run(multicast SEED 4242 ARGS -single_threaded_loading STEER deck_multicast.lua FILES ${files})
scenario_expect_not_in_log("Lua error")
cast_frames(light_bullet bolts)
cast_frames(firebolt embers)
message(STATUS "multicast: bolts at ${bolts}, fire bolts at ${embers}")
if(NOT bolts MATCHES "^[0-9]+$" OR NOT "${bolts}" STREQUAL "${embers}")
    message(FATAL_ERROR "one click of the multicast casts one bolt and one fire bolt together: ${bolts} / ${embers}")
endif()
expect_one_picture("the multicast")

# The bearer bolt aimed down at the hills west of the start: the bomb comes where it strikes and blows a
# hole into the soil there, which a bearer bolt that carries a plain bolt does not.
set(west DESIGN_PLAYER_START_POS_X=-700 DESIGN_PLAYER_START_POS_Y=-200)
foreach(payload EMBER_BOMB LIGHT_BULLET)
    deck_files("TRIGGER_BOLT,${payload}" files)
    scenario_run(trigger_${payload} SEED 4242 TUNABLES ${west} ARGS -single_threaded_loading STEER deck_bearer.lua
        FILES ${files})
    scenario_expect_not_in_log("Lua error")
    scenario_saved_cells(soil_${payload} soil -760 -260 -500 0)
    expect_one_picture("the bearer bolt")
endforeach()
cast_frames(trigger_bolt bearers)
cast_frames(light_bullet carried)
message(STATUS "trigger: bearer bolt at ${bearers}, its bolt at ${carried}")
scenario_expect_number("the carried bolt's frame" "${carried}" GREATER ${bearers})
message(STATUS "trigger: ${soil_EMBER_BOMB} soil cells left after the bomb, ${soil_LIGHT_BULLET} after the bolt")
math(EXPR blown "${soil_LIGHT_BULLET} - ${soil_EMBER_BOMB}")
scenario_expect_number("soil cells the carried bomb blew away" "${blown}" GREATER 50)

# A bolt with an explosive tip into the ground a few steps east of the player: the explosion, of the preset
# its radius stands for, blows a hole into the soil where the bolt strikes, which a plain bolt does not.
# The player rises on W and fires steeply down from some 50 cells up: a bolt fired from the feet meets the
# ground at a shallow angle and glances off it or strikes it as the cells there lie, and a steep one from
# there would blow the player up with the ground.
foreach(tip EXPLOSIVE_TIP NONE)
    if(tip STREQUAL "NONE")
        deck_files("LIGHT_BULLET" files)
    else()
        deck_files("EXPLOSIVE_TIP,LIGHT_BULLET" files)
    endif()
    scenario_run(tip_${tip} SEED 4242 TUNABLES ${west} ARGS -single_threaded_loading STEER deck_tip.lua
        FILES ${files})
    scenario_expect_not_in_log("Lua error")
    scenario_saved_cells(soil_tip_${tip} soil -760 -260 -500 0)
    expect_one_picture("the bolt with the ${tip} tip")
endforeach()
message(STATUS "explosive tip: ${soil_tip_EXPLOSIVE_TIP} soil cells left, ${soil_tip_NONE} after a plain bolt")
math(EXPR blasted "${soil_tip_NONE} - ${soil_tip_EXPLOSIVE_TIP}")
scenario_expect_number("soil cells the explosive tip blew away" "${blasted}" GREATER 300)

# The black hole and, for comparison, a bolt along the same aim into the hills west of the start.
# The ground eater along the same aim eats a tunnel, and a digger bores one: its way down to the rock under
# the soil is some 45 pixels long, and a tunnel 6 cells wide along it (less what falls back in) empties well
# over 150 soil cells, where a digger that bored a line one cell wide emptied 5. It reaches the rock slowed
# down and stops there: the rock is whole.
foreach(card BLACK_HOLE GROUND_EATER DIGGER LIGHT_BULLET)
    deck_files("${card}" files)
    scenario_run(hole_${card} SEED 4242 TUNABLES ${west} ARGS -single_threaded_loading STEER deck_ground.lua
        FILES ${files})
    scenario_expect_not_in_log("Lua error")
    scenario_saved_cells(soil_${card} soil -760 -260 -500 0)
    scenario_saved_cells(rock_${card} rock -760 -260 -500 0)
    expect_one_picture("the ${card} shot")
endforeach()
message(STATUS "black hole: ${soil_BLACK_HOLE} soil cells left, ground eater: ${soil_GROUND_EATER}, digger: ${soil_DIGGER}, ${soil_LIGHT_BULLET} after a bolt")
math(EXPR eaten "${soil_LIGHT_BULLET} - ${soil_BLACK_HOLE}")
scenario_expect_number("soil cells the black hole swallowed" "${eaten}" GREATER 100)
math(EXPR chewed "${soil_LIGHT_BULLET} - ${soil_GROUND_EATER}")
scenario_expect_number("soil cells the ground eater ate" "${chewed}" GREATER 200)
math(EXPR bored "${soil_LIGHT_BULLET} - ${soil_DIGGER}")
scenario_expect_number("soil cells the digger bored" "${bored}" GREATER 150)
scenario_expect_number("rock cells left after the digger" "${rock_DIGGER}" EQUAL ${rock_LIGHT_BULLET})

# A mason link in a multicast parts its two bolts into a narrow fan and joins them with brick as they fly:
# the saved world holds a wall of brick along their way in the hills west of the start, where a multicast
# of plain bolts lays none. The shot goes steeply up and to the right, well over the hill beside the start:
# the lower bolt of the fan, aimed along the hill's slope, struck it or glanced off it as the draws of its
# speed and spread fell, and the wall was a few dozen cells or thousands.
foreach(link MASON_LINK NONE)
    if(link STREQUAL "NONE")
        deck_files("DOUBLE_CAST,LIGHT_BULLET,LIGHT_BULLET" files)
    else()
        deck_files("DOUBLE_CAST,MASON_LINK,LIGHT_BULLET,LIGHT_BULLET" files)
    endif()
    scenario_run(arc_${link} SEED 4242 TUNABLES ${west} ARGS -single_threaded_loading STEER deck_fan.lua
        FILES ${files})
    scenario_expect_not_in_log("Lua error")
    scenario_saved_cells(brick_${link} brick -760 -400 -300 0)
    scenario_saved_cells(high_brick_${link} brick -760 -400 -300 -220)
    expect_one_picture("the ${link} multicast")
endforeach()
message(STATUS "mason link: ${brick_MASON_LINK} brick cells laid (${high_brick_MASON_LINK} of them high), ${brick_NONE} without the link")
scenario_expect_number("brick cells without the mason link" "${brick_NONE}" EQUAL 0)
# The brick between the parting bolts fills in a wall of about 1200 cells (a line a frame, as long as the
# bolts are apart: 8 degrees of fan over the link's 40 frames of flight; at least some 750 when the bolts'
# spreads narrow the fan to 6 degrees) that rises to some 250 cells above the wand, not the handful of
# cells a line between two bolts flying one behind the other lays.
scenario_expect_number("brick cells the mason link laid" "${brick_MASON_LINK}" GREATER 600)
scenario_expect_number("brick cells more than 90 cells above the wand" "${high_brick_MASON_LINK}" GREATER 400)

# The rope hook thrown straight up from the ground under the practice yard's shelf lets down a rope from
# the shelf's underside that still hangs a second later. A rope hangs from a surface found by rays
# fanned upward from where the hook struck, so under a ceiling every ray finds one; struck on a
# hillside, only the rays that happen to slant into the slope would.
file(READ ${DATA_DIR}/entities/props/rope_hung.xml rope)
string(REPLACE "</Entity>"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/rope_report.lua\" execute_every_n_frame=\"60\" execute_times=\"1\" />\n</Entity>"
    rope "${rope}")
file(WRITE ${WORK_DIR}/rope_hung.xml "${rope}")
file(WRITE ${WORK_DIR}/rope_report.lua "print(\"scenario rope hangs at frame \" .. GameGetFrameNum())\n")
deck_files("ROPE_HOOK" files)
scenario_run(rope SEED 4242 TUNABLES DESIGN_PLAYER_START_POS_X=496 DESIGN_PLAYER_START_POS_Y=-150
    ARGS -single_threaded_loading STEER deck_rope.lua
    FILES ${files} ${WORK_DIR}/rope_hung.xml data/entities/props/rope_hung.xml
          ${WORK_DIR}/rope_report.lua data/scripts/scenario/rope_report.lua)
scenario_expect_not_in_log("Lua error")
cast_frames(rope_hook hooks)
scenario_expect_number("rope hooks thrown" "${hooks}" GREATER 0)
scenario_expect_log("scenario rope hangs at frame")
expect_one_picture("the rope")
