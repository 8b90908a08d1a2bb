# A full disk under the save folder, through the real program: a small file system (tmpfs) is mounted
# over the run's save folder and filled to 0 or 120 KB free. The autosaves and the quit's save cannot be
# written whole: each is logged, the player is told in the game log, the set of the last whole save
# stays as it was, and the session keeps its marker, so the next start (with room again) shows the notice
# and continues from that set.
include(${CMAKE_CURRENT_LIST_DIR}/autosave_helpers.cmake)

# The mount needs a mount namespace of its own (root, or a user namespace that may mount).
execute_process(COMMAND unshare -m sh -c "mount -t tmpfs -o size=64k tmpfs /mnt && umount /mnt"
                RESULT_VARIABLE can_mount OUTPUT_QUIET ERROR_QUIET)
if(NOT can_mount EQUAL 0)
    message(STATUS "can not mount a small file system here (unshare -m and mount -t tmpfs)")
    return()
endif()

# Runs the game in <dir> on <playback> (a file there, which gives the seed and the limit) steered by
# steer/<steer>, with the save folder on a tmpfs that has <free_kb> left; the save folder's files
# come back onto the disk after it. <rc_var> gets the game's end.
function(run_on_full_disk dir playback free_kb steer rc_var)
    file(REMOVE ${dir}/logger.txt)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/steer/steer.lua ${dir}/data/scripts/scenario/steer.lua COPYONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/steer/${steer} ${dir}/data/scripts/scenario/full_disk_run.lua
        COPYONLY)
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(ENV{SDL_AUDIODRIVER} dummy)
    program_threads_environment()
    set(script "set -e
mv save00 save00.disk
mkdir save00
mount -t tmpfs -o size=64m tmpfs save00
cp -a save00.disk/. save00/
avail=$(df -k --output=avail save00 | tail -1)
dd if=/dev/zero of=save00/filler bs=1k count=$((avail - ${free_kb})) 2>/dev/null || true
set +e
\"$0\" -always_store_userdata_in_workdir -steer data/scripts/scenario/full_disk_run.lua -play ${playback} >game_out.txt 2>&1
rc=$?
rm -f save00/filler
rm -rf save00.disk
mkdir save00.disk
cp -a save00/. save00.disk/
umount save00
rmdir save00
mv save00.disk save00
exit $rc")
    program_time_limit(time_limit 600)
    execute_process(COMMAND unshare -m sh -c "${script}" ${PROGRAM} WORKING_DIRECTORY ${dir}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
    set(${rc_var} ${rc} PARENT_SCOPE)
endfunction()

set(tunables AUTOSAVE_INTERVAL_SECONDS=1)
scenario_run(disk FRAMES 1500 TUNABLES ${tunables} STEER autosave_walk.lua)
autosave_expect_set_whole(${SCENARIO_DIR} kept_frame)

foreach(free_kb 0 120)
    set(dir ${SCENARIO_DIR})
    file(WRITE ${dir}/full_input.txt "0, 16 ms : randomseed 777\n1500: kd Escape\n")
    file(REMOVE_RECURSE ${dir}/screenshots)
    run_on_full_disk(${dir} full_input.txt ${free_kb} full_disk.lua rc)
    scenario_expect_number("the run on a disk with ${free_kb} KB free" "${rc}" EQUAL 0)
    file(READ ${dir}/logger.txt log)
    if(log MATCHES "steer: failed: [^\n]*")
        message(FATAL_ERROR "${free_kb} KB free: ${CMAKE_MATCH_0}")
    endif()
    expect_in("${log}" "steer: done" "${free_kb} KB free (the steering did not play to its end)")
    expect_in("${log}" "failed: the disk took only part of it; the previous save is kept\n" "${free_kb} KB free")
    expect_in("${log}" "Game log: The autosave could not be written whole (is the disk full?). The last save is kept.\n"
              "${free_kb} KB free")
    expect_in("${log}" "The quit's save could not be written whole; the next start continues from the last autosave\n"
              "${free_kb} KB free")
    expect_not_in("${log}" "Autosaved at frame" "${free_kb} KB free")
    autosave_expect_set_whole(${dir} set_frame)
    scenario_expect_number("the set after ${free_kb} KB free" "${set_frame}" EQUAL ${kept_frame})
    expect_file(${dir}/save00/.session_running)
    file(GLOB shots ${dir}/screenshots/shot_*.png)
    list(LENGTH shots shot_count)
    scenario_expect_number("screenshots of the told player" "${shot_count}" EQUAL 1)

    # Room again: the notice, and the continue from the kept set.
    scenario_run(disk AGAIN FRAMES 1500 STEER autosave_notice.lua)
    scenario_expect_log("Continuing from the autosave of frame ${kept_frame} (")
    expect_no_file(${SCENARIO_DIR}/save00/.session_running)
    autosave_expect_set_whole(${SCENARIO_DIR} kept_frame)
endforeach()

# A disk still full at the start after a session that could not save: the notice's continue cannot copy
# the set back. Nothing of the run goes: the set stays for a start with room, the save folder's player
# and world are what the game goes on from.
set(dir ${SCENARIO_DIR})
run_on_full_disk(${dir} full_input.txt 0 full_disk.lua rc)
scenario_expect_number("the session on a full disk" "${rc}" EQUAL 0)
autosave_expect_set_whole(${dir} frame_before)
expect_file(${dir}/save00/.session_running)
run_on_full_disk(${dir} full_input.txt 0 autosave_notice.lua rc)
scenario_expect_number("the start on a disk still full" "${rc}" EQUAL 0)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "steer: done" "the start on a disk still full (the steering did not play to its end)")
expect_in("${log}" " could not be put back; it is kept, and the game continues from the save folder\n"
          "the start on a disk still full")
expect_not_in("${log}" "the game starts anew" "the start on a disk still full")
foreach(kept player.vadiriruv world_state.vadiriruv .session_running)
    expect_file(${dir}/save00/${kept})
endforeach()
autosave_expect_set_whole(${dir} frame_after)
scenario_expect_number("the set kept on a disk still full" "${frame_after}" EQUAL ${frame_before})
scenario_run(disk AGAIN FRAMES 1500 STEER autosave_notice.lua)
scenario_expect_log("Continuing from the autosave of frame ${frame_before} (")
