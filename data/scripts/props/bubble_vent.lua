-- A bubble vent at the bottom of a pond, run every few frames by its script component: it lets a bubble
-- of marsh gas rise from a spot on the floor that wanders a little from one bubble to the next. Out of
-- the water the bubble pops at once, so a dry vent shows nothing.

local vent = GetUpdatedEntityID()
local x, y = EntityGetTransform( vent )
SetRandomSeed( x + GameGetFrameNum(), y )
EntityLoad( "data/entities/particles/gas_bubble.xml", x + Random( -2, 2 ), y )
