# What a wand's firing shows in the running game, and the wand ghost. The player fires the bolt wand three
# times up to the west: each shot flashes the wand in the colour of its bolt's light for two frames (F2
# keeps a picture of the flash, and one of the wand after it). The digger card of this copy of our actions
# has one use: the third shot spends it, and its icon rises from the wand and fades (a picture of it half
# way). In a second run the player takes the flask of the lively concoction lying where it lands and bursts
# it over the bolt wand beside it, which lies free: a wand ghost comes at the wand's place, takes the
# wand and fires it at the player.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The start's items: a bolt wand a little east of where the player lands, the flask at its feet.
file(WRITE ${WORK_DIR}/copies/start_items.xml "<Entity name=\"start_items\">
  <Entity>
    <_Transform position.x=\"236\" position.y=\"-140\" />
    <Base file=\"data/entities/items/wand_bolt.xml\" />
  </Entity>
  <Entity>
    <_Transform position.x=\"212\" position.y=\"-134\" />
    <Base file=\"data/entities/items/potion_lively.xml\" />
  </Entity>
</Entity>
")
set(files ${WORK_DIR}/copies/start_items.xml data/entities/start_items.xml)
# The start's loose things are this scenario's own: the hills' card spot by the start would lay a card
# among them, and a world changed by it moved the player a few pixels out of the ghost's first shots.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
string(REPLACE "\t\tspawn_card( x, y, w, h )\n" "" hills "${hills}")
string(FIND "${hills}" "\t\tspawn_card(" left)
if(NOT left EQUAL -1)
    message(FATAL_ERROR "the hills script's spawn_card line was not found to leave out")
endif()
file(WRITE ${WORK_DIR}/copies/hills.lua "${hills}")
list(APPEND files ${WORK_DIR}/copies/hills.lua data/scripts/biomes/hills.lua)
scenario_reporting_copy(entities/player.xml player files)

# The digger card with one use.
file(READ ${DATA_DIR}/scripts/gun/gun_actions.lua actions)
string(REPLACE "action_mana_drain = 20, fire_rate_wait = 10,"
    "action_max_uses = 1, action_mana_drain = 20, fire_rate_wait = 10," actions "${actions}")
if(NOT actions MATCHES "action_max_uses = 1,")
    message(FATAL_ERROR "no digger action to limit in gun_actions.lua")
endif()
file(WRITE ${WORK_DIR}/copies/gun_actions.lua "${actions}")
list(APPEND files ${WORK_DIR}/copies/gun_actions.lua data/scripts/gun/gun_actions.lua)

# The ghost reports its coming, and every 20 frames how many wands its quick inventory holds.
file(READ ${DATA_DIR}/entities/base_wand_ghost.xml ghost)
string(REPLACE "<GunComponent />" "<GunComponent />
  <LuaComponent script_source_file=\"data/scripts/scenario/ghost_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"20\" />"
    ghost "${ghost}")
file(WRITE ${WORK_DIR}/copies/base_wand_ghost.xml "${ghost}")
file(WRITE ${WORK_DIR}/copies/ghost_report.lua "local ghost = GetUpdatedEntityID()
local wands = 0
for _, child in ipairs(EntityGetAllChildren(ghost) or {}) do
    if EntityGetName(child) == 'inventory_quick' then
        for _, item in ipairs(EntityGetAllChildren(child) or {}) do
            if EntityGetFirstComponent(item, 'AbilityComponent') ~= nil then
                wands = wands + 1
            end
        end
    end
end
local x, y = EntityGetTransform(ghost)
print(string.format('scenario wand ghost id %d at %d %d carries %d wands', ghost, x, y, wands))
")
list(APPEND files ${WORK_DIR}/copies/base_wand_ghost.xml data/entities/base_wand_ghost.xml
    ${WORK_DIR}/copies/ghost_report.lua data/scripts/scenario/ghost_report.lua)

# A screenshot taken by a key of frame n pictures frame n - 1: the steering presses F2 as it sees the
# first bolt, so the picture shows the wand in its flash, and again a few frames later for the wand after
# it; it keeps the third picture some 36 frames after the digger card is spent, its icon half way up.
scenario_run(firing SEED 4242 ARGS -single_threaded_loading FILES ${files} STEER shot_feedback_firing.lua)
scenario_expect_not_in_log("Lua error")

# The digger card is spent and stays in the wand with no uses left.
scenario_player(player)
string(FIND "${player}" "action_id=\"DIGGER\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the saved player has no digger card")
endif()
string(SUBSTRING "${player}" ${at} -1 card)
string(REGEX MATCH "uses_remaining=\"([0-9-]+)\"" found "${card}")
message(STATUS "wand shot feedback: the digger card has ${CMAKE_MATCH_1} uses left")
scenario_expect_number("the digger card's uses after its one shot" "${CMAKE_MATCH_1}" EQUAL 0)

# E takes the flask, a turn of the wheel brings it to the hand and a click throws it at the wand. The sky
# stays dry: the shower over the start falls on the wand, the concoction and the ghost, and whether the
# ghost then gets its shots in hangs on the weather, not on its own aim.
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
# Nor do the hills' moths and grazers come: they die here now and then, and what a death leaves (the
# tumbling parts of its ragdoll) changes the rest of the run, so that whether the ghost's shots reach
# the player would hang on them.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
foreach(line spawn_moths spawn_animals)
    string(REPLACE "\t\t${line}( x, y, w, h )\n" "" hills "${hills}")
    string(FIND "${hills}" "\t\t${line}(" left)
    if(NOT left EQUAL -1)
        message(FATAL_ERROR "the hills script's ${line} line was not found to leave out")
    endif()
endforeach()
file(WRITE ${WORK_DIR}/copies/quiet_hills.lua "${hills}")
scenario_run(ghost SEED 12345 ARGS -single_threaded_loading STEER shot_feedback_ghost.lua
    FILES ${files} ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml
          ${WORK_DIR}/copies/quiet_hills.lua data/scripts/biomes/hills.lua)
scenario_expect_not_in_log("Lua error")
string(REGEX MATCHALL "scenario wand ghost id [0-9]+ at [^\n]*" reports "${SCENARIO_LOG}")
list(LENGTH reports report_count)
message(STATUS "wand shot feedback: ${report_count} ghost reports")
scenario_expect_number("wand ghost reports" "${report_count}" GREATER 1)
list(GET reports -1 last)
expect_in("${last}" "carries 1 wands" "the wand ghost's last report")
# Its shots are its own: the player is hurt by projectiles of the ghost.
string(REGEX MATCH "scenario wand ghost id ([0-9]+)" found "${SCENARIO_LOG}")
set(ghost_id ${CMAKE_MATCH_1})
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_projectile by ${ghost_id}" hits "${SCENARIO_OUT}")
list(LENGTH hits hit_count)
message(STATUS "wand shot feedback: the ghost (${ghost_id}) hit the player ${hit_count} times")
scenario_expect_number("the ghost's hits on the player" "${hit_count}" GREATER 0)
