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

# The folders split into sub-folders by concern, each with its sub-folders from the top down. A
# sub-folder's files include their own sub-folder and the ones after it in the list, never one before
# it: what a later one must tell an earlier one goes through an interface or a hook that the later one
# declares and the earlier one installs, so that no two sub-folders include each other. Every file of
# such a folder lies in one of its sub-folders; a new sub-folder gets its place here. Each line: the
# folder, the name its faults use, its possessive, then its sub-folders.
set(ORDERED_FOLDERS "")
macro(ordered_folders top name owner)
    list(APPEND ORDERED_FOLDERS ${top})
    set(ORDER_NAME_${top} "${name}")
    set(ORDER_OWNER_${top} "${owner}")
    set(ORDER_${top} ${ARGN})
endmacro()
# The game: the session holds the others and hands each what it needs.
ordered_folders(source/game/application "game" "game's"
    session menus replay_edit player room_wiring view start saves world game_state)
# The helpers several gameplay rooms share.
ordered_folders(source/gameplay_utils "shared helpers" "shared helpers'"
    services contexts tables entries hooks entity_files sprites queries)
# The rigid bodies: the bodies of cells over their bridge, the contacts, the ray casts, the Box2D layer.
ordered_folders(source/physics "rigid-body" "rigid-body layer's"
    cell_bodies contacts bridge ray_casts rigid_bodies)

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

# The ordered folder holding path ("" outside them) and its sub-folder there (the first folder below it;
# "" for a file at its top, "-" outside the ordered folders).
function(ordered_folder_of path top_out sub_out)
    set(${top_out} "" PARENT_SCOPE)
    set(${sub_out} "-" PARENT_SCOPE)
    foreach(top IN LISTS ORDERED_FOLDERS)
        if(path MATCHES "^${top}/([^/]+)/")
            set(${sub_out} ${CMAKE_MATCH_1} PARENT_SCOPE)
        elseif(path MATCHES "^${top}/")
            set(${sub_out} "" PARENT_SCOPE)
        else()
            continue()
        endif()
        set(${top_out} ${top} PARENT_SCOPE)
        return()
    endforeach()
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
    ordered_folder_of(${file} own_ordered own_sub)
    if(own_sub STREQUAL "")
        list(APPEND faults "${file}: belongs in a folder of ${own_ordered} (the table in include_layers.cmake)")
    elseif(NOT own_ordered STREQUAL "" AND NOT own_sub IN_LIST ORDER_${own_ordered})
        set(name ${ORDER_NAME_${own_ordered}})
        list(APPEND faults "${file}: ${name} folder ${own_sub} is not in the table in include_layers.cmake")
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
        ordered_folder_of(${target} used_ordered used_sub)
        if(NOT own_ordered STREQUAL "" AND own_ordered STREQUAL used_ordered)
            list(FIND ORDER_${own_ordered} "${own_sub}" own_sub_rank)
            list(FIND ORDER_${own_ordered} "${used_sub}" used_sub_rank)
            if(own_sub_rank GREATER_EQUAL 0 AND used_sub_rank GREATER_EQUAL 0 AND
               used_sub_rank LESS own_sub_rank)
                set(owner ${ORDER_OWNER_${own_ordered}})
                set(why "the ${owner} ${own_sub} may not include its ${used_sub}, which stands above it")
                list(APPEND faults "${file}: includes \"${include}\" (${why})")
            endif()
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
