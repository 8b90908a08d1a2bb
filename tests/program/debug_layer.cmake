# The developer's debug mode in the running game, with the developer keys on (the shipped tunables file
# that switches them off is replaced). F5 switches debug mode on, I and a click on the player opens the
# inspector on it (the log names its file, "profiler_addresses.txt" lists the transform and the player's
# components), F8 opens the material panel, a click on water's icon chooses water, and Ctrl with the left
# button held paints a stroke of it beside the player. The saved world holds the painted water: more of
# it around the player than in the same run with debug mode left off, where the same strokes paint nothing.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The steering clicks water's icon where the material panel puts it (internal pixels, 1280 x 720) and
# draws its stroke through the air beside the player, on world places the mouse keeps to as the camera
# leans towards it.

# Water in the screen's rectangle around where the player was saved.
function(water_near_player out_var)
    scenario_player(saved)
    scenario_xml_value(x "${saved}" _Transform position.x)
    scenario_xml_value(y "${saved}" _Transform position.y)
    string(REGEX REPLACE "\\..*" "" xi "${x}")
    string(REGEX REPLACE "\\..*" "" yi "${y}")
    math(EXPR x0 "${xi} - 220")
    math(EXPR x1 "${xi} + 220")
    math(EXPR y0 "${yi} - 130")
    math(EXPR y1 "${yi} + 130")
    scenario_saved_cells(count water ${x0} ${y0} ${x1} ${y1})
    set(${out_var} ${count} PARENT_SCOPE)
endfunction()

# The player starts on the hills west of the yard, where nothing else stands near it.
set(start DESIGN_PLAYER_START_POS_X=-700)
set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_layer.lua data/scripts/scenario/debug_layer.lua)

scenario_run(debug_off SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files} TUNABLES ${start}
    STEER debug_layer_off.lua)
water_near_player(water_without_painting)

# I opens the inventory too: a second I closes it again.
scenario_run(paint SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files} TUNABLES ${start}
    STEER debug_layer.lua)
scenario_expect_log("Entity: player.xml\n" "Click on: material_7\n")
file(STRINGS ${SCENARIO_DIR}/profiler_addresses.txt addresses)
list(GET addresses 0 first_line)
if(NOT first_line MATCHES "^Transform 0x[0-9a-f]+$")
    message(FATAL_ERROR "profiler_addresses.txt starts with the transform: ${first_line}")
endif()
foreach(component CharacterDataComponent DamageModelComponent WalletComponent)
    if(NOT addresses MATCHES "${component} 0x[0-9a-f]+")
        message(FATAL_ERROR "profiler_addresses.txt lists the player's ${component}: ${addresses}")
    endif()
endforeach()
water_near_player(water_painted)
math(EXPR painted "${water_painted} - ${water_without_painting}")
scenario_expect_number("water cells painted beside the player" "${painted}" GREATER 100)
