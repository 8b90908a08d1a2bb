# Wading into the pond beside the camp west of the start: the player, set down over its water, falls in and
# swims. The saved player's stains cover its figure with water (its 12 x 20 reference frame), the stain
# amount of the wet status effect is above the threshold, and the wet game effect it started is on it.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pond SEED 4242 FRAMES 240 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=114 DESIGN_PLAYER_START_POS_Y=-118)
scenario_player(player)
scenario_xml_value(w "${player}" mData reference_frame_w)
scenario_xml_value(h "${player}" mData reference_frame_h)
scenario_expect_number("the stained frame's width" "${w}" EQUAL 12)
scenario_expect_number("the stained frame's height" "${h}" EQUAL 20)
# Four letters a pixel, the material id's low byte first: a stained pixel's are not "AAAA".
scenario_xml_value(materials "${player}" mData reference_frame_materials)
string(REGEX MATCHALL "[B-P][A-P]AA|A[B-P]AA" stained "${materials}")
list(LENGTH stained stained_pixels)
scenario_expect_number("pixels of the figure stained" "${stained_pixels}" GREATER 60)
# The amounts by status effect id, from 0: wet is 1.
string(REGEX MATCH "<stain_effects>(.*)</stain_effects>" block "${player}")
string(REGEX MATCHALL "<primitive>[ \n]*([-+0-9.eE]+)" amounts "${CMAKE_MATCH_1}")
list(TRANSFORM amounts REPLACE "<primitive>[ \n]*" "")
list(GET amounts 1 wet)
scenario_expect_number("the wet stain amount" "${wet}" GREATER 0.15)
scenario_xml_value(effect "${player}" GameEffectComponent effect)
if(NOT effect STREQUAL "WET")
    message(FATAL_ERROR "the player carries the game effect ${effect}, not WET")
endif()
scenario_xml_value(by_stains "${player}" GameEffectComponent caused_by_stains)
scenario_expect_number("the wet effect comes from the stains" "${by_stains}" EQUAL 1)
