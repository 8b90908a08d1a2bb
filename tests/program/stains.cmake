# Stains from what the player wades into, in the running game on the shipped world. The saved player's
# stains cover its figure (its 12 x 20 reference frame), the stain amount of the liquid's status effect
# is above the threshold, and the game effect the stains started is on it:
# - the pond beside the camp west of the start: the player, set down over its water, falls in and
#   swims, and comes out wet;
# - the camp's oil pit (seed 12345, as the oil fire's runs): set down in it, the player sinks into the
#   oil and is oiled.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The checks on the saved player, for the status effect of that id (from 0: wet is 1, oiled 2) and the
# game effect of that name.
function(expect_stained what effect_id effect)
    scenario_player(player)
    scenario_xml_value(w "${player}" mData reference_frame_w)
    scenario_xml_value(h "${player}" mData reference_frame_h)
    scenario_expect_number("${what}: the stained frame's width" "${w}" EQUAL 12)
    scenario_expect_number("${what}: the stained frame's height" "${h}" EQUAL 20)
    # Four letters a pixel, the material id's low byte first: a stained pixel's are not "AAAA".
    scenario_xml_value(materials "${player}" mData reference_frame_materials)
    string(REGEX MATCHALL "[B-P][A-P]AA|A[B-P]AA" stained "${materials}")
    list(LENGTH stained stained_pixels)
    scenario_expect_number("${what}: pixels of the figure stained" "${stained_pixels}" GREATER 60)
    string(REGEX MATCH "<stain_effects>(.*)</stain_effects>" block "${player}")
    string(REGEX MATCHALL "<primitive>[ \n]*([-+0-9.eE]+)" amounts "${CMAKE_MATCH_1}")
    list(TRANSFORM amounts REPLACE "<primitive>[ \n]*" "")
    list(GET amounts ${effect_id} amount)
    scenario_expect_number("${what}: the ${effect} stain amount" "${amount}" GREATER 0.15)
    # The writer sorts attributes by name: caused_by_stains comes before effect.
    if(NOT player MATCHES "<GameEffectComponent[ \n][^>]*caused_by_stains=\"1\"[^>]*effect=\"${effect}\"")
        message(FATAL_ERROR "${what}: the player carries no ${effect} game effect started by its stains")
    endif()
endfunction()

scenario_run(pond SEED 4242 FRAMES 240 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=114 DESIGN_PLAYER_START_POS_Y=-118)
expect_stained("the pond" 1 WET)

# Just over the pit (x 50 to 76, its brim at y -104), whose top burns while the world is new.
scenario_run(oil_pit SEED 12345 FRAMES 60 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=60 DESIGN_PLAYER_START_POS_Y=-112)
expect_stained("the oil pit" 2 OILED)
