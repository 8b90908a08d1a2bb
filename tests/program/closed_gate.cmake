# A cave brute beyond the closed plate gate cannot club the player through it. In world 6502 a player who
# walks east with hops and over the plate stands pushing at the gate, a brute is set down beyond it, and
# the player pushes on until the brute comes to the gate's far side, and stays a few seconds more; the
# creatures see and strike along their route grid, and a wall that part-fills its nodes was none to
# them: the player was clubbed to death there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files)
scenario_reporting_copy(entities/player.xml player files)
file(READ ${WORK_DIR}/copies/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/gate_brute_report.lua\" execute_every_n_frame=\"30\" />"
    player "${player}")
file(WRITE ${WORK_DIR}/copies/entities/player.xml "${player}")
list(APPEND files ${CMAKE_CURRENT_LIST_DIR}/data/gate_brute_report.lua data/scripts/scenario/gate_brute_report.lua)

scenario_run(closed_gate SEED 6502 FRAMES 12000 FILES ${files} STEER closed_gate.lua)
scenario_expect_log("brute beyond the closed gate at frame")
scenario_expect_not_in_log("player hurt" "player death")
