# The particle-effect editor in the running game: with debug mode on and the material panel open, Shift
# and a click on rotten meat's icon close the panel, open the material's particle-effect settings in the
# debug panel and write them to temptemp/_particle_effect.xml.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt)
scenario_run(editor SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files}
    TUNABLES DESIGN_PLAYER_START_POS_X=-700 STEER particle_editor.lua)
scenario_expect_log("Click on: material_24\n" "Opening Particle Effect menu\n" "Success!\n")
if(NOT EXISTS ${SCENARIO_DIR}/temptemp/_particle_effect.xml)
    message(FATAL_ERROR "the editor wrote no temptemp/_particle_effect.xml")
endif()
file(READ ${SCENARIO_DIR}/temptemp/_particle_effect.xml effect)
expect_in("${effect}" "<ParticleEffect" "the written particle effect")
expect_in("${effect}" "probability=\"0.05\"" "the written particle effect")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the particle editor" "${count}" EQUAL 1)
