-- The painting run's stroke without debug mode.
PAINT = false
dofile( "data/scripts/scenario/debug_layer.lua" )
