# Grabbing and throwing in the running game. The player walks west from the start up to the yard's crate,
# which stands on a corner on the crest (a body is ground, so the walk stops there), gives a short hop
# and, standing again, waits for the crate to lie still (pushed, it tips over on the crest). Then it
# grabs it with Alt and a right click, its hands at the crate's side (or at the knife that lay on it and
# stuck into it as it tipped): when the crate lies out of the hands' reach, or has slid against the
# player's feet and wedged it, the player backs off east and walks at the crate again, the click made in
# the first frame the grab lifts the crate, so that no grab fails before the throw. The crate follows
# the hands, and once it has risen with them the next Alt and right click throws it at the mouse
# (steer/pick_up_crate.lua). The rope and the banner under the yard's gantry are made.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(throw SEED 12345 FRAMES 1200 ARGS -single_threaded_loading STEER pick_up_crate.lua)
scenario_expect_log("throwing the physics\n")
string(FIND "${SCENARIO_LOG}" "throwing the physics" thrown_at)
string(SUBSTRING "${SCENARIO_LOG}" 0 ${thrown_at} before_throw)
expect_not_in("${before_throw}" "Pick up - couldn't find anything" "the grab before the throw")
scenario_expect_not_in_log("VerletPhysicsComponent refused" "MoveToSurfaceOnCreateComponent has type of")
