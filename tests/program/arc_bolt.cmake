# The electric card's bolt in the running game: an arc bolt sent down from the air over the pond west of
# the start drags its lightning into the water, where the lightning strikes and bursts, leaving five
# bolts of current in it (the surface lies at about y -106 and moves a cell or two as the water
# settles), each of which says where it starts.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/misc/electricity.xml bolt)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/bolt_made.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
    bolt "${bolt}")
# A bolt of current now and then forks into a new one, which would count as one more made; this run
# counts the strike's own, so its bolts do not fork.
string(REGEX REPLACE "splittings_max=\"[0-9]+\"" "splittings_max=\"0\"" bolt "${bolt}")
if(NOT bolt MATCHES "splittings_max=\"0\"")
    message(FATAL_ERROR "the bolt's forking was not found")
endif()
file(WRITE ${WORK_DIR}/electricity.xml "${bolt}")
# Nor are the start's loose items laid out: the flask of polymorphine beside the pond rolls into it and
# spreads over the water, and a strike there lands in the polymorphine, which carries no current.
file(WRITE ${WORK_DIR}/no_start_items.xml "<Entity name=\"start_items\" />\n")

# The night's creatures that the game director brings stay away: one that dies near the start leaves
# the parts of its ragdoll, which changes the rest of the run, and one that crosses under the shooter
# takes the bolt before it reaches the water.
scenario_run(pond SEED 12345 FRAMES 150 ARGS -single_threaded_loading TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/arc_pond_hills.lua data/scripts/biomes/hills.lua
          ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.xml data/entities/props/arc_shooter.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.lua data/scripts/scenario/arc_shooter.lua
          ${WORK_DIR}/electricity.xml data/entities/misc/electricity.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/bolt_made.lua data/scripts/scenario/bolt_made.lua
          ${WORK_DIR}/no_start_items.xml data/entities/start_items.xml)
scenario_expect_not_in_log("Lua error")
scenario_expect_log("scenario arc shot")
string(REGEX MATCHALL "scenario bolt at -?[0-9]+ -?[0-9]+" bolts "${SCENARIO_LOG}")
set(in_water 0)
foreach(made IN LISTS bolts)
    string(REGEX MATCH "at (-?[0-9]+) (-?[0-9]+)" _ "${made}")
    if(CMAKE_MATCH_1 GREATER_EQUAL 88 AND CMAKE_MATCH_1 LESS_EQUAL 136 AND CMAKE_MATCH_2 GREATER -109)
        math(EXPR in_water "${in_water} + 1")
    endif()
endforeach()
list(LENGTH bolts bolt_count)
message(STATUS "arc bolt: ${bolt_count} bolts of current, ${in_water} of them in the pond")
scenario_expect_number("the bolts of current the strike left in the pond" "${in_water}" EQUAL 5)
