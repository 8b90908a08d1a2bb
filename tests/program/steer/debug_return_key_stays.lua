-- The return key's run without the presses: the same start and pick-up only.
TOGGLE = false
dofile( "data/scripts/scenario/debug_return_key.lua" )
