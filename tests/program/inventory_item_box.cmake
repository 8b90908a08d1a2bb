# An item's box on the inventory screen lies over the wand boxes it covers. A player carrying a flask
# besides its two wands opens the screen (a picture of the bare wand boxes), then rests the pointer on
# the flask's cell of the quick inventory: the flask's box opens below the cell, over the first wand's
# box, and a second picture is taken once it has faded in. The steering (steer/inventory_item_box.lua)
# points at the cell where the shipped window lays it out.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n"
    "      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n    <Entity>\n      <Base file=\"data/entities/items/potion.xml\" />\n    </Entity>\n"
    player "${player}")
file(WRITE ${WORK_DIR}/player_with_flask.xml "${player}")
scenario_run(flask_box SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading STEER inventory_item_box.lua
    FILES ${WORK_DIR}/player_with_flask.xml data/entities/player.xml)

scenario_shots_by_frame(shots 2)
list(GET shots 0 bare)
list(GET shots 1 covered)
# The brightest channel of a pixel of a picture.
function(brightest out_var shot x y)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} ${x} ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^1024x576 ([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])")
        message(FATAL_ERROR "no pixel (${x}, ${y}) in ${shot}: ${pixel}")
    endif()
    set(high 0)
    foreach(channel ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
        math(EXPR value "0x${channel}")
        if(value GREATER high)
            set(high ${value})
        endif()
    endforeach()
    set(${out_var} ${high} PARENT_SCOPE)
endfunction()
# Pixels of the first wand's box, between the lines of the flask's texts: strokes of "Shuffle" and
# "No" and the blue tip of the wand's picture. Bare, they are light; under the flask's box only the
# little its frame image lets through (its middle is 92 % opaque) shows.
foreach(point 55,74 60,76 73,74 86,76 140,74 144,75 148,76 45,75)
    string(REPLACE "," ";" xy ${point})
    list(GET xy 0 x)
    list(GET xy 1 y)
    brightest(light ${bare} ${x} ${y})
    scenario_expect_number("the first wand's box at (${x}, ${y}) of ${bare}" ${light} GREATER 0xb0)
    brightest(dark ${covered} ${x} ${y})
    scenario_expect_number("the first wand's box at (${x}, ${y}) under the flask's box in ${covered}" ${dark}
        LESS 0x70)
endforeach()
