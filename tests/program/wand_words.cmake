# Wands of fixed actions, spoken words and the cards of the hills' card spots, in the running game.
# - The seeker wand (the ruins' old wand, here the player's first wand): every click fires its card and a
#   seeker of its own, with no cast delay, and its mana stays full however often it fires.
# - The word of sand in the bolt wand, cast in the hills west of the start: the soil round the player
#   turns to sand, which a plain bolt from the same place does not do.
# - A new game of seed 12345: a loose card lies on each of the two card spots of the first hills chunks
#   (at x -255 and x 336) a few seconds in.
# Every run keeps a picture (F2) and no gun script fails.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(expect_one_picture what)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of ${what}" "${count}" EQUAL 1)
endfunction()

# The deck's projectiles report their names as they come into the world.
file(GLOB projectiles ${DATA_DIR}/entities/projectiles/deck/*.xml)
set(report_files ${CMAKE_CURRENT_LIST_DIR}/data/deck_report.lua data/scripts/scenario/deck_report.lua)
foreach(file ${projectiles})
    get_filename_component(name ${file} NAME)
    file(READ ${file} xml)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_source_file=\"data/scripts/scenario/deck_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
        xml "${xml}")
    file(WRITE ${WORK_DIR}/projectiles/${name} "${xml}")
    list(APPEND report_files ${WORK_DIR}/projectiles/${name} data/entities/projectiles/deck/${name})
endforeach()

function(count_casts name out_var)
    string(REGEX MATCHALL "scenario cast ${name} at frame [0-9]+" lines "${SCENARIO_LOG}")
    list(LENGTH lines count)
    set(${out_var} ${count} PARENT_SCOPE)
endfunction()

# The seeker wand in the player's first hand: the shipped file in place of the bolt wand's.
file(READ ${DATA_DIR}/entities/items/wand_seeker.xml seeker)
file(WRITE ${WORK_DIR}/wands/wand_seeker_first.xml "${seeker}")
scenario_run(seeker SEED 4242 ARGS -single_threaded_loading STEER words_seeker.lua
    FILES ${report_files} ${WORK_DIR}/wands/wand_seeker_first.xml data/entities/items/wand_bolt.xml)
scenario_expect_not_in_log("Lua error")
count_casts(homing_shot seekers)
count_casts(light_bullet bolts)
message(STATUS "seeker wand: ${seekers} seekers and ${bolts} bolts in 30 frames of holding")
scenario_expect_number("seekers of the held seeker wand" "${seekers}" GREATER 20)
scenario_expect_number("bolts of the held seeker wand" "${bolts}" EQUAL ${seekers})
scenario_player(player)
string(REGEX MATCH "<AbilityComponent[^>]*wand_seeker[.]png[^>]*>" ability "${player}")
if(NOT ability MATCHES " mana=\"([0-9.]+)\"")
    message(FATAL_ERROR "the saved player holds no seeker wand: ${ability}")
endif()
scenario_expect_number("the seeker wand's mana after firing" "${CMAKE_MATCH_1}" EQUAL 50)
expect_one_picture("the seeker wand")

# The word of sand, and a plain bolt, cast from the same place west of the start.
file(READ ${DATA_DIR}/entities/items/wand_bolt.xml bolt_wand)
set(west DESIGN_PLAYER_START_POS_X=-700 DESIGN_PLAYER_START_POS_Y=-200)
foreach(cards "SAND_WORD,LIGHT_BULLET" "LIGHT_BULLET")
    string(MAKE_C_IDENTIFIER "${cards}" tag)
    string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"${cards}\"" wand
        "${bolt_wand}")
    file(WRITE ${WORK_DIR}/wands/${tag}.xml "${wand}")
    scenario_run(word_${tag} SEED 4242 TUNABLES ${west} ARGS -single_threaded_loading STEER words_cast.lua
        FILES ${report_files} ${WORK_DIR}/wands/${tag}.xml data/entities/items/wand_bolt.xml)
    scenario_expect_not_in_log("Lua error")
    scenario_saved_cells(sand_${tag} sand -760 -300 -640 0)
    if(cards MATCHES "SAND_WORD")
        # The shot's words, as the firing logs them before it runs them.
        scenario_expect_log("soil\nis\nsand\n")
    endif()
    expect_one_picture("the ${cards} cast")
endforeach()
message(STATUS "word of sand: ${sand_SAND_WORD_LIGHT_BULLET} sand cells round the caster, ${sand_LIGHT_BULLET} after a bolt")
math(EXPR softened "${sand_SAND_WORD_LIGHT_BULLET} - ${sand_LIGHT_BULLET}")
scenario_expect_number("soil cells the word turned to sand" "${softened}" GREATER 200)

# The card spots of a new game's first hills chunks: each card reports where it lies.
file(READ ${DATA_DIR}/entities/misc/custom_cards/action.xml card)
string(REPLACE "</Entity>"
    "  <LuaComponent _tags=\"enabled_in_world\" script_source_file=\"data/scripts/scenario/card_report.lua\" execute_times=\"1\" />\n</Entity>"
    card "${card}")
file(WRITE ${WORK_DIR}/card/action.xml "${card}")
scenario_run(card_spots SEED 12345 ARGS -single_threaded_loading STEER words_card_spots.lua
    FILES ${WORK_DIR}/card/action.xml data/entities/misc/custom_cards/action.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/card_report.lua data/scripts/scenario/card_report.lua)
scenario_expect_not_in_log("Lua error" "There's nothing to spawn for level")
foreach(spot -255 336)
    set(found "")
    string(REGEX MATCHALL "scenario card [A-Z_0-9]+ at -?[0-9]+ frame [0-9]+" cards "${SCENARIO_LOG}")
    foreach(line ${cards})
        string(REGEX MATCH " at (-?[0-9]+)" at "${line}")
        math(EXPR off "${CMAKE_MATCH_1} - (${spot})")
        if(off GREATER -12 AND off LESS 12)
            set(found "${line}")
        endif()
    endforeach()
    if(found STREQUAL "")
        message(FATAL_ERROR "no card lies on the card spot at x ${spot}: ${cards}")
    endif()
    message(STATUS "card spot ${spot}: ${found}")
endforeach()
expect_one_picture("the card spots")
