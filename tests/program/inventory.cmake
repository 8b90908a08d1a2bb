# The inventory screen in the running game. A player with two wands (the bolt wand, full with its three
# cards, and a roomier wand holding one card) who may edit wands anywhere presses I once it stands, drags
# the bolt wand's first card onto the empty second cell of the other wand, closes the screen with I once
# the card is there and quits: the saved player holds that card under the second wand, in the cell it was
# dropped on. A second player, who may edit wands only at a bench, walks a few steps west of the start to
# the wand bench there and does the same. A third drags the card over two more cells of its own wand
# first and is heard doing it in the mix the game captures. The steering (steer/inventory_*.lua) clicks
# the screen where it lays out the cards in the shipped window. A fourth lets the first wand go on the
# margin of the second's cell, and the two change places.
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

scenario_run(drag_card SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading STEER inventory_drag.lua
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml)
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

# At the bench: the player, who may not edit its wands where it stands, walks west to the bench first.
scenario_run(at_bench SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading STEER inventory_drag.lua
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player_at_bench.xml
          data/entities/player.xml)
scenario_expect_log("steer: at the bench")
expect_card_moved()

# A wand let go on the margin of the other wand's cell in the quick inventory, off that wand's picture,
# takes its place: the saved player holds the roomy wand first.
scenario_run(swap_on_margin SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading
    STEER inventory_swap_wands.lua
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml)
scenario_expect_log("steer: the wands changed places")
scenario_player(saved)
string(FIND "${saved}" "deck_capacity=\"4\"" roomy_at)
string(FIND "${saved}" "deck_capacity=\"3\"" bolt_at)
if(roomy_at EQUAL -1 OR bolt_at EQUAL -1 OR NOT roomy_at LESS bolt_at)
    message(FATAL_ERROR "the saved player holds the roomy wand before the bolt wand: ${roomy_at}, ${bolt_at}")
endif()

# The open screen as our golden image shows it: the player with the two wands, once the start's
# important message has gone and 40 frames after I opened the screen (its fade and pop-in are over).
scenario_run(golden_screen SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading STEER inventory_screen.lua
    FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml)
scenario_expect_golden_screenshot(${CMAKE_CURRENT_LIST_DIR}/data/golden_inventory_4242.png)

# A player carrying, beside its two wands, the items that hold an ability but no deck (a flask, the
# relic, the whip, the drone launcher and the building tool) opens the screen: boxes of cards stand for
# the two wands alone. Each box has a light frame whose left edge is column 18 of the picture; below the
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
scenario_run(no_deck_items SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading STEER inventory_screen.lua
    FILES ${WORK_DIR}/player_with_items.xml data/entities/player.xml)
file(GLOB shot ${SCENARIO_DIR}/screenshots/shot_*.png)
function(frame_column_is_light out_var y)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} 18 ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^1024x576 ([0-9a-f][0-9a-f])")
        message(FATAL_ERROR "no pixel (18, ${y}) in ${shot}: ${pixel}")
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
        message(FATAL_ERROR "the frame of a wand's box at (18, ${y}) of ${shot}")
    endif()
endforeach()
foreach(y RANGE 230 550 20)
    frame_column_is_light(light ${y})
    if(light)
        message(FATAL_ERROR "a box's frame at (18, ${y}) of ${shot}, below the boxes of the two wands")
    endif()
endforeach()

# The same drag heard in the mix the game captures (the release's tunables with DEBUG_AUDIO_WRITE_TO_FILE):
# the card passes over the bolt wand's second and third cells before it goes down to the other wand,
# so the capture holds the cue of a new cell twice, and after them the cue of the card taken.
file(READ ${DATA_DIR}/magic_numbers_disable_debug.xml release)
string(REPLACE "DEBUG_AUDIO_WRITE_TO_FILE=\"0\"" "DEBUG_AUDIO_WRITE_TO_FILE=\"1\"" release "${release}")
file(WRITE ${WORK_DIR}/capture_tunables.xml "${release}")
scenario_run(drag_heard SEED 4242 FRAMES 1200 SHIPPED_WINDOW ARGS -single_threaded_loading
    STEER inventory_drag_heard.lua FILES ${WORK_DIR}/wand_roomy.xml data/entities/items/wand_roomy.xml ${WORK_DIR}/player.xml data/entities/player.xml
          ${WORK_DIR}/capture_tunables.xml data/magic_numbers_disable_debug.xml)
expect_card_moved()
# The frames the steering logged: I pressed (opening, then closing the screen), the card over the bolt
# wand's second and third cells, and let go. A record sent in a frame is played in the next.
function(steered_frames out_var text)
    string(REGEX MATCHALL "steer: ${text} at frame [0-9]+" lines "${SCENARIO_LOG}")
    list(TRANSFORM lines REPLACE ".* at frame " "")
    if(NOT lines)
        message(FATAL_ERROR "the steering logged no '${text}' in ${SCENARIO_DIR}/logger.txt")
    endif()
    set(frames)
    foreach(frame IN LISTS lines)
        math(EXPR played "${frame} + 1")
        list(APPEND frames ${played})
    endforeach()
    set(${out_var} ${frames} PARENT_SCOPE)
endfunction()
steered_frames(key_frames "inventory key")
steered_frames(first_cell_frame "first new cell")
steered_frames(second_cell_frame "second new cell")
steered_frames(let_go_frame "card let go")
list(GET key_frames 0 open_frame)
list(GET key_frames 1 close_frame)
# Milliseconds and seconds (with three decimals) of the mix at a frame of 1/60 s.
function(frame_ms out_var frame)
    math(EXPR ms "${frame} * 1000 / 60")
    set(${out_var} ${ms} PARENT_SCOPE)
endfunction()
function(frame_seconds out_var frame shift)
    math(EXPR ms "${frame} * 1000 / 60 + ${shift}")
    if(ms LESS 0)
        set(ms 0)
    endif()
    math(EXPR whole "${ms} / 1000")
    math(EXPR part "${ms} % 1000 + 1000")
    string(SUBSTRING "${part}" 1 3 part)
    set(${out_var} "${whole}.${part}" PARENT_SCOPE)
endfunction()
# The capture and the cues as sox reads them (raw mono floats at the mix rate), then where the cues are
# in the mix while the screen is open: the card's first new cell, its second ten frames later, the drop
# thirty frames after the first. While the card passes over another the item under the pointer sounds
# its own hover cue too, which halves the match of the cell's cue.
frame_seconds(open_seconds ${open_frame} 0)
frame_seconds(close_seconds ${close_frame} 170)
function(find_cue out_var cue threshold)
    set(from ${open_seconds})
    set(to ${close_seconds})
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
# The card lands in the cell under the pointer and sounds its hover cue a frame after the cue of the card
# taken, which lowers that match too: the drop's cue is looked for from the first new cell on, after the
# screen's opening cue, whose match comes close.
frame_seconds(first_cell_seconds ${first_cell_frame} 0)
find_cue(taken item_move_success 0.7 ${first_cell_seconds} ${close_seconds})
list(LENGTH over over_count)
list(LENGTH taken taken_count)
if(NOT over_count EQUAL 2 OR NOT taken_count EQUAL 1)
    message(FATAL_ERROR "the mix holds the new-cell cue twice and the cue of the card taken once: ${over} and ${taken}")
endif()
list(GET over 0 first)
list(GET over 1 second)
math(EXPR cells_apart "${second} - ${first}")
math(EXPR drop_after "${taken} - ${first}")
# As far apart as the steering's moves were, give or take a frame.
math(EXPR moves_apart "(${second_cell_frame} - ${first_cell_frame}) * 1000 / 60")
math(EXPR drop_moves_after "(${let_go_frame} - ${first_cell_frame}) * 1000 / 60")
math(EXPR low "${moves_apart} - 17")
math(EXPR high "${moves_apart} + 18")
scenario_expect_number("milliseconds between the cues of the two new cells" ${cells_apart} GREATER ${low})
scenario_expect_number("milliseconds between the cues of the two new cells" ${cells_apart} LESS ${high})
math(EXPR low "${drop_moves_after} - 20")
math(EXPR high "${drop_moves_after} + 20")
scenario_expect_number("milliseconds from the first new cell to the drop's cue" ${drop_after} GREATER ${low})
scenario_expect_number("milliseconds from the first new cell to the drop's cue" ${drop_after} LESS ${high})
# The inventory sounds as it opens and as it closes, once each, within a few frames of the key.
frame_seconds(from ${open_frame} -500)
frame_seconds(to ${open_frame} 500)
find_cue(opened inventory_open 0.85 ${from} ${to})
frame_seconds(from ${close_frame} -830)
frame_seconds(to ${close_frame} 470)
find_cue(closed inventory_close 0.9 ${from} ${to})
list(LENGTH opened opened_count)
list(LENGTH closed closed_count)
if(NOT opened_count EQUAL 1 OR NOT closed_count EQUAL 1)
    message(FATAL_ERROR "the mix holds the inventory's opening and closing cues once each: ${opened} and ${closed}")
endif()
frame_ms(open_ms ${open_frame})
frame_ms(close_ms ${close_frame})
math(EXPR low "${open_ms} - 20")
math(EXPR high "${open_ms} + 60")
scenario_expect_number("milliseconds to the inventory's opening cue" ${opened} GREATER ${low})
scenario_expect_number("milliseconds to the inventory's opening cue" ${opened} LESS ${high})
math(EXPR low "${close_ms} - 23")
math(EXPR high "${close_ms} + 57")
scenario_expect_number("milliseconds to the inventory's closing cue" ${closed} GREATER ${low})
scenario_expect_number("milliseconds to the inventory's closing cue" ${closed} LESS ${high})
