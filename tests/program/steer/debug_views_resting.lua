-- The views' run without the dragging of bodies: the same steps, the crate stays where it fell.
PICK = false
dofile( "data/scripts/scenario/debug_views.lua" )
