# The fixture's listed includes: one to a room below (passes), one to a room above (still a fault) and
# one that no file makes (a fault).
allow_systems_include(sprites/sprite_layers.h creatures/herd_brain.cpp)
allow_systems_include(creatures/herd_system.h sprites/ghost_system.h)
allow_systems_include(sprites/gone.h creatures/herd_system.h)
