# Fails, naming file and include, when a library's file includes a library above its own.
# Run: cmake -DROOT=<repository> -P include_layers.cmake
#
# The layer table: one line per library with its folders (relative to the repository) and the
# libraries directly below it. A library may include its own folders and everything reachable
# downward from the libraries it names; siblings (grid and ecs) name neither each other. A new
# library folder gets a line here, or this check fails on its files.
cmake_minimum_required(VERSION 3.25)

set(LAYERS "")
macro(layer name folders)
    list(APPEND LAYERS ${name})
    set(LAYER_${name}_FOLDERS ${folders})
    set(LAYER_${name}_BELOW ${ARGN})
endmacro()

#     library     folders                                                      directly below
layer(kuvo        "zoru/source/utils")
layer(zoru        "zoru/source/zoru"                                           kuvo)
layer(as          "zoru/source/game_utils"                                     zoru)
layer(reflection  "source/reflection;source/misc_utils"                        as)
layer(grid        "source/grid"                                                reflection)
layer(ecs         "source/component_framework"                                 reflection)
layer(physics     "source/physics"                                             grid)
layer(worldgen    "source/procedural_utils"                                    grid)
layer(gameplay    "source/components;source/component_updators;source/gameplay_utils" ecs physics worldgen)
layer(persistence "source/persistence"                                         gameplay)
layer(render      "source/render"                                              gameplay)
layer(lua         "source/lua"                                                 gameplay)
layer(audio       "source/audio"                                               gameplay)
layer(ui          "source/ui"                                                  gameplay)
layer(debug       "source/debug"                                               persistence ui lua)
layer(game        "source/game"                                   persistence render lua audio ui debug)

# The gameplay library's rooms: components and systems of one gameplay area live in a folder of that
# name under each of the two gameplay folders; only the registration sites sit at their top.
set(GAMEPLAY_FOLDERS source/components source/component_updators)
# The rooms from the bottom up. A room's systems may include any room's components, but the systems'
# files only of their own room: what several rooms need goes down to gameplay_utils (a helper, or a
# small interface the owning room implements), or travels by components and messages. An include of
# another room's systems passes only when listed, with its reason, in
# tests/layers/systems_includes_allowed.cmake under ROOT, and even then only to a room before the
# including one here, so that no two rooms' systems call each other.
set(GAMEPLAY_ROOMS debug path_finding sprites physics damage items explosions status material_interaction
    projectiles wands creatures worms limbs player electricity world_props audio scripting)
set(GAMEPLAY_SYSTEMS_FOLDER source/component_updators)
# The value types and XML forms that components of several rooms are declared with.
set(GAMEPLAY_COMMON_FOLDER source/components/common)
set(GAMEPLAY_TOP_FILES component_registrations.h component_registrations.cpp system_registrations.h
    system_registrations.cpp)

# Inside the gameplay library, three tiers: the components (data declarations and the value types and XML
# forms they are declared with), the helpers several rooms share, then the systems. A tier includes only
# its own and the tiers before it.
set(GAMEPLAY_TIERS source/components source/gameplay_utils source/component_updators)

# The listed includes of another room's systems: "<including file>><included file>", both relative to
# the systems folder, gathered by allow_systems_include(<included file> <including file>...).
set(SYSTEMS_INCLUDES_ALLOWED "")
macro(allow_systems_include header)
    foreach(including ${ARGN})
        list(APPEND SYSTEMS_INCLUDES_ALLOWED "${including}>${header}")
    endforeach()
endmacro()

# The game library's folders by concern, from the top down: the session holds the others and hands each
# what it needs. A folder's files include their own folder and the folders after it here, never one
# before it: what a later folder must tell an earlier one goes through an interface or a hook that the
# later folder declares and the earlier one installs. Every file of the game's folder lies in one of
# them; a new folder gets its place here.
set(GAME_FOLDER source/game/application)
set(GAME_FOLDERS session menus replay_edit player room_wiring view start saves world game_state)

# Include roots, in the compiler's order after the including file's own folder.
set(INCLUDE_ROOTS zoru/source source)

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<repository> -P include_layers.cmake")
endif()
file(REAL_PATH ${ROOT} ROOT BASE_DIRECTORY $ENV{PWD})
if(EXISTS ${ROOT}/tests/layers/systems_includes_allowed.cmake)
    include(${ROOT}/tests/layers/systems_includes_allowed.cmake)
endif()

# ALLOWED_<name>: the library itself and every library below it.
function(collect_below name out)
    set(found ${name})
    foreach(below IN LISTS LAYER_${name}_BELOW)
        collect_below(${below} sub)
        list(APPEND found ${sub})
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()
foreach(name IN LISTS LAYERS)
    collect_below(${name} ALLOWED_${name})
endforeach()

# The library whose folders hold path (relative to ROOT), or "" when none does.
function(library_of path out)
    foreach(name IN LISTS LAYERS)
        foreach(folder IN LISTS LAYER_${name}_FOLDERS)
            string(FIND "${path}/" "${folder}/" at)
            if(at EQUAL 0)
                set(${out} ${name} PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The room of a file under the systems folder (its first folder there), or "" elsewhere.
function(systems_room_of path out)
    set(${out} "" PARENT_SCOPE)
    if(path MATCHES "^${GAMEPLAY_SYSTEMS_FOLDER}/([^/]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    endif()
endfunction()

# The file an include names, relative to ROOT, resolved as the compiler does; "" for outside headers.
function(resolve_include dir include out)
    foreach(base IN ITEMS ${dir} ${INCLUDE_ROOTS})
        if(EXISTS ${ROOT}/${base}/${include})
            file(REAL_PATH ${ROOT}/${base}/${include} full)
            file(RELATIVE_PATH rel ${ROOT} ${full})
            set(${out} ${rel} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The game folder of a file under the game's folder (its first folder there; "" for one at its top), or
# "-" outside the game's folder.
function(game_folder_of path out)
    set(${out} "-" PARENT_SCOPE)
    if(path MATCHES "^${GAME_FOLDER}/([^/]+)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    elseif(path MATCHES "^${GAME_FOLDER}/")
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# The index of the gameplay tier holding path, or -1 outside them.
function(gameplay_tier_of path out)
    set(index 0)
    foreach(tier IN LISTS GAMEPLAY_TIERS)
        string(FIND "${path}" "${tier}/" at)
        if(at EQUAL 0)
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

set(faults "")
set(allowed_seen "")
set(files "")
foreach(top IN LISTS INCLUDE_ROOTS)
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.c)
    list(APPEND files ${found})
endforeach()
if(NOT files)
    message(FATAL_ERROR "no source files under ${ROOT}")
endif()
# A fault text when path lies in a gameplay folder but outside its rooms, else "".
function(room_fault path out)
    set(${out} "" PARENT_SCOPE)
    foreach(folder IN LISTS GAMEPLAY_FOLDERS)
        string(FIND "${path}" "${folder}/" at)
        if(NOT at EQUAL 0)
            continue()
        endif()
        string(LENGTH "${folder}/" skip)
        string(SUBSTRING "${path}" ${skip} -1 rest)
        if(NOT rest MATCHES "/")
            if(NOT rest IN_LIST GAMEPLAY_TOP_FILES)
                set(${out} "${path}: belongs in a gameplay room (a folder named after its area)" PARENT_SCOPE)
            endif()
            return()
        endif()
        string(REGEX REPLACE "/.*$" "" room "${rest}")
        if(NOT room IN_LIST GAMEPLAY_ROOMS AND NOT "${folder}/${room}" STREQUAL GAMEPLAY_COMMON_FOLDER)
            set(${out} "${path}: room ${room} is not in the table in include_layers.cmake" PARENT_SCOPE)
        endif()
        return()
    endforeach()
endfunction()

foreach(file IN LISTS files)
    library_of(${file} own)
    if(own STREQUAL "")
        list(APPEND faults "${file}: folder is in no layer (add it to the table in include_layers.cmake)")
        continue()
    endif()
    room_fault(${file} misplaced)
    if(NOT misplaced STREQUAL "")
        list(APPEND faults "${misplaced}")
    endif()
    game_folder_of(${file} own_game_folder)
    if(own_game_folder STREQUAL "")
        list(APPEND faults "${file}: belongs in a folder of ${GAME_FOLDER} (the table in include_layers.cmake)")
    elseif(NOT own_game_folder STREQUAL "-" AND NOT own_game_folder IN_LIST GAME_FOLDERS)
        list(APPEND faults "${file}: game folder ${own_game_folder} is not in the table in include_layers.cmake")
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" include "${line}")
        resolve_include(${dir} ${include} target)
        if(target STREQUAL "")
            continue()
        endif()
        library_of(${target} used)
        # An include into a folder outside the table is reported with that folder's files.
        if(NOT used STREQUAL "" AND NOT used IN_LIST ALLOWED_${own})
            list(APPEND faults "${file}: includes \"${include}\" (${own} may not include ${used})")
        endif()
        gameplay_tier_of(${file} own_tier)
        gameplay_tier_of(${target} used_tier)
        if(own_tier GREATER_EQUAL 0 AND used_tier GREATER own_tier)
            list(GET GAMEPLAY_TIERS ${own_tier} own_folder)
            list(GET GAMEPLAY_TIERS ${used_tier} used_folder)
            list(APPEND faults "${file}: includes \"${include}\" (${own_folder} may not include ${used_folder})")
        endif()
        game_folder_of(${target} used_game_folder)
        list(FIND GAME_FOLDERS "${own_game_folder}" own_game_rank)
        list(FIND GAME_FOLDERS "${used_game_folder}" used_game_rank)
        if(own_game_rank GREATER_EQUAL 0 AND used_game_rank GREATER_EQUAL 0 AND used_game_rank LESS own_game_rank)
            set(why "the game's ${own_game_folder} may not include its ${used_game_folder}, which stands above it")
            list(APPEND faults "${file}: includes \"${include}\" (${why})")
        endif()
        systems_room_of(${file} own_room)
        systems_room_of(${target} used_room)
        if(own_room STREQUAL "" OR used_room STREQUAL "" OR own_room STREQUAL used_room)
            continue()
        endif()
        string(LENGTH "${GAMEPLAY_SYSTEMS_FOLDER}/" skip)
        string(SUBSTRING "${file}" ${skip} -1 own_key)
        string(SUBSTRING "${target}" ${skip} -1 used_key)
        list(FIND GAMEPLAY_ROOMS "${own_room}" own_rank)
        list(FIND GAMEPLAY_ROOMS "${used_room}" used_rank)
        if(NOT "${own_key}>${used_key}" IN_LIST SYSTEMS_INCLUDES_ALLOWED)
            set(why "the ${own_room} systems may include the ${used_room} components, not its systems' files")
            list(APPEND faults "${file}: includes \"${include}\" (${why})")
        else()
            list(APPEND allowed_seen "${own_key}>${used_key}")
            if(used_rank GREATER own_rank)
                set(why "the ${own_room} systems may not include the ${used_room} systems")
                list(APPEND faults "${file}: includes \"${include}\" (${why})")
            endif()
        endif()
    endforeach()
endforeach()

# A listed include that no file makes any more leaves the list.
foreach(entry IN LISTS SYSTEMS_INCLUDES_ALLOWED)
    if(NOT entry IN_LIST allowed_seen)
        string(REPLACE ">" " -> " entry "${entry}")
        list(APPEND faults "${entry}: listed in systems_includes_allowed.cmake but not included (drop the entry)")
    endif()
endforeach()

foreach(fault IN LISTS faults)
    message("${fault}")
endforeach()
list(LENGTH faults count)
if(count GREATER 0)
    message(FATAL_ERROR "${count} file(s) or include(s) outside the layers")
endif()
