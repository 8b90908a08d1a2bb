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

scenario_run(panel SEED 4242 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=-700
    STEER debug_spell_panel.lua FILES ${files})
string(REGEX MATCHALL "Added [^\n]*" added "${SCENARIO_LOG}")
list(LENGTH added added_count)
message(STATUS "debug spell panel: ${added}")
scenario_expect_number("cards the panel added" "${added_count}" EQUAL 2)

scenario_player(player)
string(REGEX MATCHALL "<ItemActionComponent" cards "${player}")
list(LENGTH cards card_count)
# The bolt wand's three and the bomb wand's one, and the two added.
scenario_expect_number("cards the saved player carries" "${card_count}" EQUAL 6)
