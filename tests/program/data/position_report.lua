-- A scenario's report of where the player is, every frame it runs.
local x, y = EntityGetTransform( GetUpdatedEntityID() )
print( "player at frame " .. GameGetFrameNum() .. " x " .. string.format( "%.1f", x ) )
