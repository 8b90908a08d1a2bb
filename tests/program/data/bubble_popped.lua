-- A scenario's bubble says where it pops.
local x, y = EntityGetTransform( GetUpdatedEntityID() )
print( "scenario bubble popped at " .. math.floor( x ) .. " " .. math.floor( y ) )
