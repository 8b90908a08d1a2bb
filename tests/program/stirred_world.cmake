# Runs that steer by what they meet survive a change to the world they do not play with: here some of the
# longest runs, and some that once hung on one chaotic outcome (how much a crouch drinks, where a strike's
# current goes, which crate reports), play again, each whole with all its checks, on the shipped data
# with two changes no run looks at (scenario_stirred_data_files: a crate of the yard far west of the start
# and the healing sparks a shade bluer). A run that steered by frame numbers would miss its marks as soon
# as the crate's body or the sparks' draws moved anything else.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_stirred_data_files(SCENARIO_EXTRA_FILES)
foreach(script first_minutes creatures explosions world_props walk_through_yard status_effects arc_wading
        levitation_field)
    message(STATUS "stirred data: ${script}")
    include(${CMAKE_CURRENT_LIST_DIR}/${script}.cmake)
endforeach()
