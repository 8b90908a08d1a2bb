# A spell card eaten from the inventory (steer/card_munch.lua): the right-clicked card goes and the
# player munches it for a moment, sparks rising from its mouth (three pictures), and then the munching ends.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(munch SEED 4242 FRAMES 1500 ARGS -single_threaded_loading STEER card_munch.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_expect_log("steer: the card carried, munching before: false" "steer: the card eaten, the player munching"
    "steer: the munching over")
