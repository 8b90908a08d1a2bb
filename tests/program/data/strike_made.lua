-- A scenario's lightning blast says where it went off.
local x, y = EntityGetTransform( GetUpdatedEntityID() )
print( "scenario strike at " .. math.floor( x ) .. " " .. math.floor( y ) )
