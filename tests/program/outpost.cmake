# The outpost of the west hills and what lies there, in the running game (the outpost's chunk starts at
# x -1536; the waystone stands 120 pixels in, the chronicle, the ward stone and the charm 16 pixels apart
# after it, the storm pylons at 240 and 320).
# - The player set down by the chronicle picks it up with E: the saved player holds the book.
# - A player between the storm pylons is hurt by their arcs; by the waystone, out of their reach, it is not.
# - The ward stone is picked up with E and carried with its ring.
# Every run keeps a picture (F2) and no script fails.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_copy(entities/player.xml player reporting)

function(expect_one_picture what)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of ${what}" "${count}" EQUAL 1)
endfunction()

# The book: E by it, then the inventory open for the picture.
scenario_run(book SEED 4242 FRAMES 200 TUNABLES DESIGN_PLAYER_START_POS_X=-1400 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading INPUT "100: kd E" "101: ku E" "130: kd I" "131: ku I" "150: kd F2" "151: ku F2")
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
expect_in("${from_quick}" "book_chronicle.png" "the quick inventory after E by the chronicle")
expect_one_picture("the chronicle")

# The pylons: hurt between them, not by the waystone.
foreach(place between:-1256 away:-1416)
    string(REPLACE ":" ";" place "${place}")
    list(GET place 0 name)
    list(GET place 1 x)
    scenario_run(pylons_${name} SEED 4242 FRAMES 300 TUNABLES DESIGN_PLAYER_START_POS_X=${x} DESIGN_PLAYER_START_POS_Y=-250
        ARGS -single_threaded_loading INPUT "200: kd F2" "201: ku F2" FILES ${reporting})
    scenario_expect_not_in_log("Lua error" "LUA Error")
    string(REGEX MATCHALL "player hurt [0-9.]+ [^\n]*" hurts "${SCENARIO_LOG}")
    list(LENGTH hurts hurts_${name})
    expect_one_picture("the pylons")
endforeach()
message(STATUS "pylons: ${hurts_between} hurts between them, ${hurts_away} by the waystone")
scenario_expect_number("hurts between the pylons" "${hurts_between}" GREATER 0)
scenario_expect_number("hurts by the waystone" "${hurts_away}" EQUAL 0)

# The ward: the player set down by the ward stone picks it up with E: the saved player carries it.
scenario_run(ward SEED 4242 FRAMES 200 TUNABLES DESIGN_PLAYER_START_POS_X=-1384 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading INPUT "60: kd E" "61: ku E" "150: kd F2" "151: ku F2")
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
expect_in("${from_quick}" "item_name=\"$item_shield_ward\"" "the quick inventory after E by the ward stone")
expect_in("${from_quick}" "<EnergyShieldComponent" "the ward stone carried")
expect_one_picture("the ward")
