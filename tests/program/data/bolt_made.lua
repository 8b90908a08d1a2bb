-- A scenario's bolt of current says where it starts.
local x, y = EntityGetTransform( GetUpdatedEntityID() )
print( "scenario bolt at " .. math.floor( x ) .. " " .. math.floor( y ) )
