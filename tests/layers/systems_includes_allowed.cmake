# The includes of another room's systems that the layer check lets pass, each group with its reason.
# A room's systems include only their own room's files; what several rooms need lives in
# gameplay_utils, as a shared helper or as a small interface the owning room implements and the
# system registration installs. Each entry below goes to a room below the including one, so no two
# rooms' systems call each other. Paths are relative to source/component_updators; an entry that no
# file includes any more fails the check.

# The creatures and the limb boss hold the path-finding room's route policies as members. Each policy
# reads the search's own job state on the search worker, so moving the policies down would carry the
# route search with them.
allow_systems_include(path_finding/path_finding_logic.h creatures/animal_ai_system.h limbs/limb_boss_system.h)
