# Runs the layer check on a small tree with one upward include, one include between siblings and one
# folder outside the table, and expects exactly those three reported (and a failing exit).
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/data
    -P ${CMAKE_CURRENT_LIST_DIR}/include_layers.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}${err}")
endif()
string(REGEX MATCHALL "[^\n]*(includes \"|in no layer)[^\n]*" reported "${err}")
list(SORT reported)
set(expected
    "source/component_framework/entity.h: includes \"grid/cells/material.h\" (ecs may not include grid)"
    "source/grid/cells/material.h: includes \"components/thing.h\" (grid may not include gameplay)"
    "source/unplaced/loose.h: folder is in no layer (add it to the table in include_layers.cmake)")
if(NOT reported STREQUAL expected)
    list(JOIN reported "\n" got)
    message(FATAL_ERROR "reported:\n${got}\n\nfull output:\n${err}")
endif()
