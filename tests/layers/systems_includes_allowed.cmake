# The includes of another room's systems that the layer check lets pass, each group with its reason;
# today there are none. A room's systems include only their own room's files; what several rooms need
# lives in gameplay_utils, as a shared helper or as a small interface the owning room implements and
# the system registration installs. An entry would be written
#     allow_systems_include(<included file> <including file>...)
# with paths relative to source/component_updators, and go only to a room below the including one, so
# that no two rooms' systems call each other; an entry that no file includes any more fails the check.
