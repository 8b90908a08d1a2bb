# A found card is unknown until it is picked up (steer/card_identify.lua). A new player knows the spells
# of its starting wands (their marker files are written when it is made); the arc bolt card by the start
# is not one of them: it lies with the unknown icon, and once picked up it is known and its spell is
# remembered for the next runs.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(identify SEED 4242 FRAMES 1500 ARGS -single_threaded_loading STEER card_identify.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_expect_log("steer: the card at" "known before the pick-up: false"
    "steer: the card carried")
foreach(action LIGHT_BULLET DIGGER ARC_BOLT)
    if(NOT EXISTS ${SCENARIO_DIR}/save00/persistent/identified_items/${action})
        message(FATAL_ERROR "no marker of the known spell ${action}")
    endif()
endforeach()
scenario_player(player)
string(FIND "${player}" "name=\"inventory_full\"" full_at)
string(SUBSTRING "${player}" ${full_at} -1 from_full)
string(FIND "${from_full}" "action_id=\"ARC_BOLT\"" card_at)
if(card_at EQUAL -1)
    message(FATAL_ERROR "the saved player's full inventory holds no arc bolt card:\n${from_full}")
endif()
# The saved card: from its entity's start to its end.
string(SUBSTRING "${from_full}" 0 ${card_at} before_card)
string(FIND "${before_card}" "<Entity " card_start REVERSE)
string(SUBSTRING "${from_full}" ${card_start} -1 card)
string(FIND "${card}" "</Entity>" card_end)
string(SUBSTRING "${card}" 0 ${card_end} card)
expect_in("${card}" "is_identified=\"1\"" "the picked-up arc bolt card")
