# The open-file chooser of the debug panel in the running game, with the developer keys on. F5 switches
# debug mode on, I and a click on the player open the inspector on it; a click on the damage model's
# ragdoll-file box opens the chooser in data/, and its rows lead through ragdolls/ (and up and back) and
# grazer/ to filenames.txt. The chooser's folder and the path taken are in the log, the saved player's
# damage model holds the path, and two pictures show the chooser and the panel after the choice.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt)
scenario_run(choose SEED 4242 FRAMES 2500 ARGS -single_threaded_loading FILES ${files}
    TUNABLES DESIGN_PLAYER_START_POS_X=-700 STEER file_chooser.lua)
scenario_expect_log("Entity: player.xml\n" "steer: clicking filenames.txt at ")
scenario_player(saved)
scenario_xml_value(ragdoll "${saved}" DamageModelComponent ragdoll_filenames_file)
if(NOT ragdoll STREQUAL "data/ragdolls/grazer/filenames.txt")
    message(FATAL_ERROR "the saved player's ragdoll file is the chosen one: ${ragdoll}")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the chooser and the panel" "${count}" EQUAL 2)
