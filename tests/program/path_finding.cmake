# Path finding in the running game. A player flies over the rise left of the start, drops down the shaft
# into the caverns and walks on through them, hopping, for 60 seconds, while the world streams around it
# (a small chunk target makes chunks leave and come back): node chunks are built with their chunks,
# refreshed after every cell update and released when their chunks leave, the searches' worker runs every
# frame and the player's grid marker casts its rays. Then a short run draws the grid overlay and the
# routes that the debug settings file asks for.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The caverns' creatures may meet the walker (a cave brute killed it once): this run's player is
# sturdy enough to walk on.
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"400\" max_hp=\"400\"" player "${player}")
if(NOT player MATCHES "hp=\"400\"")
    message(FATAL_ERROR "the player's hit points were not found")
endif()
file(WRITE ${WORK_DIR}/sturdy_player.xml "${player}")

# The crate by the start lies in the walker's way west, tilted against it as it fell, and a body is
# ground a figure cannot walk through: the walker flies over it (and the rise after it) from where it is
# stopped until it has gone on past it.
scenario_run(walk SEED 12345 FRAMES 7200 TUNABLES STREAMING_CHUNK_TARGET=4 STREAMING_FREQUENCY=0.5
    FILES ${WORK_DIR}/sturdy_player.xml data/entities/player.xml STEER path_finding.lua)
scenario_expect_log("ThreadSafeMessageQueue initialized\n" "Loading player (new): data/entities/player.xml\n"
    "player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Assert failed" "pf_chunk == NULL")
scenario_player(player)
scenario_xml_value(y "${player}" _Transform position.y)
scenario_expect_number("the player's depth after the shaft (the hills' ground is near -100)" "${y}" GREATER 0)

scenario_run(overlay SEED 12345 FRAMES 1200 ARGS -recording_load_saved_scene STEER path_overlay.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/path_finding_debug_settings.xml temptemp/debug_settings.xml)
scenario_expect_not_in_log("Assert failed" "pf_chunk == NULL")
