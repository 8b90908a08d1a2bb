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
# ground a figure cannot walk through: the walker rises over it as it sets off (W from frame 62 to 110;
# a shorter hop, to 95, leaves it against the crate for good).
scenario_run(walk SEED 12345 FRAMES 3600 TUNABLES STREAMING_CHUNK_TARGET=4 STREAMING_FREQUENCY=0.5
    FILES ${WORK_DIR}/sturdy_player.xml data/entities/player.xml
    INPUT "60: kd A" "62: kd W" "110: ku W" "200: kd W" "260: ku W" "298: ku A" "420: kd D"
    "600: kd Space" "612: ku Space" "690: kd Space" "702: ku Space" "780: kd Space" "792: ku Space"
    "870: kd Space" "882: ku Space" "960: kd Space" "972: ku Space" "1050: kd Space" "1062: ku Space"
    "1140: kd Space" "1152: ku Space" "1230: kd Space" "1242: ku Space" "1320: kd Space" "1332: ku Space"
    "1410: kd Space" "1422: ku Space" "1500: kd Space" "1512: ku Space" "1590: kd Space" "1602: ku Space"
    "1680: kd Space" "1692: ku Space" "1770: kd Space" "1782: ku Space" "1860: kd Space" "1872: ku Space"
    "1950: kd Space" "1962: ku Space" "2040: kd Space" "2052: ku Space" "2130: kd Space" "2142: ku Space"
    "2220: kd Space" "2232: ku Space" "2310: kd Space" "2322: ku Space" "2400: kd Space" "2412: ku Space"
    "2490: kd Space" "2502: ku Space" "2580: kd Space" "2592: ku Space" "2670: kd Space" "2682: ku Space"
    "2760: kd Space" "2772: ku Space" "2850: kd Space" "2862: ku Space" "2940: kd Space" "2952: ku Space"
    "3030: kd Space" "3042: ku Space" "3120: kd Space" "3132: ku Space" "3210: kd Space" "3222: ku Space"
    "3300: kd Space" "3312: ku Space" "3390: kd Space" "3402: ku Space"
    "3500: ku D")
scenario_expect_log("Loading player (new): data/entities/player.xml\n" "player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Assert failed" "pf_chunk == NULL")
scenario_player(player)
scenario_xml_value(y "${player}" _Transform position.y)
scenario_expect_number("the player's depth after the shaft (the hills' ground is near -100)" "${y}" GREATER 0)

scenario_run(overlay SEED 12345 FRAMES 300 ARGS -recording_load_saved_scene
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/path_finding_debug_settings.xml temptemp/debug_settings.xml
    INPUT "60: kd D" "250: ku D")
scenario_expect_not_in_log("Assert failed" "pf_chunk == NULL")
