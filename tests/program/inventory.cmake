# The inventory screen in the running game. A player with two wands (the bolt wand, full with its three
# cards, and a roomier wand holding one card) who may edit wands anywhere presses I, drags the bolt
# wand's first card onto the empty second cell of the other wand, closes the screen with I and quits:
# the saved player holds that card under the second wand, in the cell it was dropped on. A second player,
# who may edit wands only at a bench, walks a few steps west of the start to the wand bench there and
# does the same. A third drags the card over two more cells of its own wand first and is heard doing
# it in the mix the game captures.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
string(REPLACE "name=\"wand_bolt\"" "name=\"wand_roomy\"" wand "${wand}")
string(REPLACE "deck_capacity=\"3\"" "deck_capacity=\"4\"" wand "${wand}")
string(REPLACE "add_these_child_actions=\"LIGHT_BULLET,LIGHT_BULLET,DIGGER\"" "add_these_child_actions=\"DIGGER\""
    wand "${wand}")
file(WRITE ${WORK_DIR}/wand_roomy.xml "${wand}")

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "<Base file=\"data/entities/items/wand_bomb.xml\" />" "<Base file=\"data/entities/items/wand_roomy.xml\" />"
    player "${player}")
file(WRITE ${WORK_DIR}/player_at_bench.xml "${player}")
string(REPLACE "<Entity name=\"inventory_full\" />"
    "<Entity name=\"inventory_full\" />\n  <Entity>\n    <GameEffectComponent effect=\"EDIT_WANDS_EVERYWHERE\" frames=\"-1\" />\n  </Entity>"
    player "${player}")
file(WRITE ${WORK_DIR}/player.xml "${player}")

# A GUI unit is 1.25 internal pixels here: the first wand's first card is centred at (41, 128), the second
# cell of the second wand's row at (61, 232).
scenario_run(drag_card SEED 4242 FRAMES 200 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml
    INPUT "60: mm 41 128" "90: kd I" "91: ku I" "110: md 41 128 left" "112: mm 45 134" "114: mm 55 190"
          "116: mm 61 232" "120: mu 61 232 left" "150: kd I" "151: ku I")
# The saved player holds the dragged bolt under the second wand, in the cell it was dropped on (1, 0),
# and one bolt is left in the first.
function(expect_card_moved)
    scenario_player(saved)
    string(FIND "${saved}" "deck_capacity=\"4\"" roomy_at)
    if(roomy_at EQUAL -1)
        message(FATAL_ERROR "the saved player lacks its second wand:\n${saved}")
    endif()
    string(SUBSTRING "${saved}" ${roomy_at} -1 from_roomy)
    string(REGEX MATCHALL "<ItemActionComponent [^>]*action_id=\"[A-Z_]+\"" roomy_cards "${from_roomy}")
    list(TRANSFORM roomy_cards REPLACE ".*action_id=" "")
    if(NOT roomy_cards STREQUAL "\"DIGGER\";\"LIGHT_BULLET\"")
        message(FATAL_ERROR "the second wand holds its digger and the dragged bolt, in that order: ${roomy_cards}")
    endif()
    string(REGEX MATCH "action_id=\"LIGHT_BULLET\" >[^<]*</ItemActionComponent>[^<]*<ItemComponent [^>]*inventory_slot.x=\"([0-9-]+)\" inventory_slot.y=\"([0-9-]+)\""
        dropped "${from_roomy}")
    if(NOT "${CMAKE_MATCH_1},${CMAKE_MATCH_2}" STREQUAL "1,0")
        message(FATAL_ERROR "the dragged card keeps the cell it was dropped on (1, 0): ${CMAKE_MATCH_1},${CMAKE_MATCH_2}")
    endif()
    string(SUBSTRING "${saved}" 0 ${roomy_at} before_roomy)
    string(REGEX MATCHALL "<ItemActionComponent [^>]*action_id=\"LIGHT_BULLET\"" bolts_left "${before_roomy}")
    list(LENGTH bolts_left bolt_count)
    scenario_expect_number("bolts left in the first wand" "${bolt_count}" EQUAL 1)
endfunction()
expect_card_moved()

# At the bench: "kd A" for 24 frames brings the player into the bench's reach, west of the start.
scenario_run(at_bench SEED 4242 FRAMES 240 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player_at_bench.xml
          data/entities/player.xml
    INPUT "30: kd A" "54: ku A" "100: mm 41 128" "130: kd I" "131: ku I" "150: md 41 128 left" "152: mm 45 134"
          "154: mm 55 190" "156: mm 61 232" "160: mu 61 232 left" "190: kd I" "191: ku I")
expect_card_moved()

# The open screen as our golden image shows it: the player with the two wands, once the start's
# important message has gone and 40 frames after I opened the screen (its fade and pop-in are over).
scenario_run(golden_screen SEED 4242 FRAMES 360 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml
    INPUT "60: mm 900 400" "290: kd I" "291: ku I" "331: kd F2" "332: ku F2")
scenario_expect_golden_screenshot(${CMAKE_CURRENT_LIST_DIR}/data/golden_inventory_4242.png)

# A player carrying, beside its two wands, the items that hold an ability but no deck (a flask, the
# relic, the whip, the drone launcher and the building tool) opens the screen: boxes of cards stand for
# the two wands alone. Each box has a light frame whose left edge is column 13 of the picture; below the
# second wand's box (rows 130 to 208) that column shows the dark world, where it showed a box of no cards
# for each of those items.
file(READ ${DATA_DIR}/entities/player.xml player)
set(carried "")
foreach(item potion relic whip drone_launcher building_tool)
    string(APPEND carried "    <Entity>\n      <Base file=\"data/entities/items/${item}.xml\" />\n    </Entity>\n")
endforeach()
string(REPLACE "      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n"
    "      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n${carried}" player "${player}")
file(WRITE ${WORK_DIR}/player_with_items.xml "${player}")
scenario_run(no_deck_items SEED 4242 FRAMES 360 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${WORK_DIR}/player_with_items.xml data/entities/player.xml
    INPUT "60: mm 900 400" "290: kd I" "291: ku I" "331: kd F2" "332: ku F2")
file(GLOB shot ${SCENARIO_DIR}/screenshots/shot_*.png)
function(frame_column_is_light out_var y)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} 13 ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^1024x576 ([0-9a-f][0-9a-f])")
        message(FATAL_ERROR "no pixel (13, ${y}) in ${shot}: ${pixel}")
    endif()
    math(EXPR red "0x${CMAKE_MATCH_1}")
    if(red GREATER 0x90)
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()
foreach(y 60 170)
    frame_column_is_light(light ${y})
    if(NOT light)
        message(FATAL_ERROR "the frame of a wand's box at (13, ${y}) of ${shot}")
    endif()
endforeach()
foreach(y RANGE 230 550 20)
    frame_column_is_light(light ${y})
    if(light)
        message(FATAL_ERROR "a box's frame at (13, ${y}) of ${shot}, below the boxes of the two wands")
    endif()
endforeach()

# The same drag heard in the mix the game captures (the release's tunables with DEBUG_AUDIO_WRITE_TO_FILE):
# the card passes over the bolt wand's second and third cells before it goes down to the other wand,
# so the capture holds the cue of a new cell twice, and after them the cue of the card taken.
file(READ ${DATA_DIR}/magic_numbers_disable_debug.xml release)
string(REPLACE "DEBUG_AUDIO_WRITE_TO_FILE=\"0\"" "DEBUG_AUDIO_WRITE_TO_FILE=\"1\"" release "${release}")
file(WRITE ${WORK_DIR}/capture_tunables.xml "${release}")
scenario_run(drag_heard SEED 4242 FRAMES 200 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml
          ${WORK_DIR}/capture_tunables.xml data/magic_numbers_disable_debug.xml
    INPUT "60: mm 41 128" "90: kd I" "91: ku I" "110: md 41 128 left" "112: mm 45 134" "120: mm 61 128"
          "130: mm 81 128" "140: mm 55 190" "142: mm 61 232" "150: mu 61 232 left" "170: kd I" "171: ku I")
expect_card_moved()
# The capture and the cues as sox reads them (raw mono floats at the mix rate), then where the cues are
# in the mix between frames 90 and 180: the card's first new cell at frame 120, its second ten frames
# later, the drop thirty frames after the first. While the card passes over another the item under the
# pointer sounds its own hover cue too, which halves the match of the cell's cue.
function(find_cue out_var cue threshold)
    set(from 1.5)
    set(to 3.0)
    if(ARGC GREATER 4)
        set(from ${ARGV3})
        set(to ${ARGV4})
    endif()
    set(mix ${SCENARIO_DIR}/recorded_audio.f32)
    if(NOT EXISTS ${mix})
        execute_process(COMMAND sox ${SCENARIO_DIR}/screenshots/recorded_audio.wav -t f32 -c 1 ${mix} RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "sox does not read the captured mix ${SCENARIO_DIR}/screenshots/recorded_audio.wav")
        endif()
    endif()
    set(raw ${SCENARIO_DIR}/${cue}.f32)
    execute_process(COMMAND sox ${DATA_DIR}/audio/Desktop/ui/${cue}.wav -t f32 -c 1 -r 48000 ${raw} RESULT_VARIABLE rc)
    execute_process(COMMAND ${SCENARIO_TOOL} find-cue ${mix} ${raw} ${from} ${to} ${threshold} RESULT_VARIABLE rc
                    OUTPUT_VARIABLE found ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the cue ${cue} cannot be looked for: ${err}")
    endif()
    # Each line is "<seconds with three decimals> <match>": the times in milliseconds.
    string(REGEX MATCHALL "[0-9]+[.][0-9][0-9][0-9] " times "${found}")
    list(TRANSFORM times REPLACE "[. ]" "")
    set(${out_var} ${times} PARENT_SCOPE)
endfunction()
find_cue(over item_move_over_new_slot 0.6)
find_cue(taken item_move_success 0.8)
list(LENGTH over over_count)
list(LENGTH taken taken_count)
if(NOT over_count EQUAL 2 OR NOT taken_count EQUAL 1)
    message(FATAL_ERROR "the mix holds the new-cell cue twice and the cue of the card taken once: ${over} and ${taken}")
endif()
list(GET over 0 first)
list(GET over 1 second)
math(EXPR cells_apart "${second} - ${first}")
math(EXPR drop_after "${taken} - ${first}")
# Ten and thirty frames of 1/60 s, give or take a frame.
scenario_expect_number("milliseconds between the cues of the two new cells" ${cells_apart} GREATER 150)
scenario_expect_number("milliseconds between the cues of the two new cells" ${cells_apart} LESS 185)
scenario_expect_number("milliseconds from the first new cell to the drop's cue" ${drop_after} GREATER 480)
scenario_expect_number("milliseconds from the first new cell to the drop's cue" ${drop_after} LESS 520)
# The inventory sounds as it opens at frame 90 and as it closes at frame 170, once each.
find_cue(opened inventory_open 0.85 1.0 2.0)
find_cue(closed inventory_close 0.9 2.0 3.3)
list(LENGTH opened opened_count)
list(LENGTH closed closed_count)
if(NOT opened_count EQUAL 1 OR NOT closed_count EQUAL 1)
    message(FATAL_ERROR "the mix holds the inventory's opening and closing cues once each: ${opened} and ${closed}")
endif()
scenario_expect_number("milliseconds to the inventory's opening cue" ${opened} GREATER 1480)
scenario_expect_number("milliseconds to the inventory's opening cue" ${opened} LESS 1560)
scenario_expect_number("milliseconds to the inventory's closing cue" ${closed} GREATER 2810)
scenario_expect_number("milliseconds to the inventory's closing cue" ${closed} LESS 2890)
