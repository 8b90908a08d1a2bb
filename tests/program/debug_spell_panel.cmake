# The debug spell panel and the quick-slot keys in the running game, with the developer keys on. F5
# switches debug mode on and I opens the inventory screen, where the panel lists every action. The key 2
# takes the bomb wand, whose one-card deck is full: a click on the panel's first action adds nothing. The
# key 1 takes the bolt wand, given room for two more cards here: two clicks add two cards, a third adds
# nothing, and the saved wand holds five.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
string(REPLACE "deck_capacity=\"3\"" "deck_capacity=\"5\"" wand "${wand}")
file(WRITE ${WORK_DIR}/wand_bolt.xml "${wand}")
set(files ${CMAKE_CURRENT_LIST_DIR}/../../config.xml config.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${WORK_DIR}/wand_bolt.xml data/entities/items/wand_bolt.xml)

# Internal pixels (1280 × 720): the panel's first cell is centred at (776, 176).
set(click_first_action "mm 776 176" "md 776 176 left" "mu 776 176 left")
set(input "40: kd F5" "41: ku F5" "60: kd I" "61: ku I" "80: kd Digit2" "81: ku Digit2")
foreach(frame 100 140 160 180)
    foreach(event ${click_first_action})
        list(APPEND input "${frame}: ${event}")
        math(EXPR frame "${frame} + 2")
    endforeach()
    if(frame EQUAL 106)
        list(APPEND input "120: kd Digit1" "121: ku Digit1")
    endif()
endforeach()
scenario_run(panel SEED 4242 FRAMES 260 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=-700
    FILES ${files} INPUT ${input} "220: kd F2" "221: ku F2")
string(REGEX MATCHALL "Added [^\n]*" added "${SCENARIO_LOG}")
list(LENGTH added added_count)
message(STATUS "debug spell panel: ${added}")
scenario_expect_number("cards the panel added" "${added_count}" EQUAL 2)

scenario_player(player)
string(REGEX MATCHALL "<ItemActionComponent" cards "${player}")
list(LENGTH cards card_count)
# The bolt wand's three and the bomb wand's one, and the two added.
scenario_expect_number("cards the saved player carries" "${card_count}" EQUAL 6)
