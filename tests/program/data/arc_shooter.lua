-- The arc bolt scenario's shooter: the electric card's bolt made where the shooter floats and sent
-- straight down at 300 pixels a second.
local x, y = EntityGetTransform( GetUpdatedEntityID() )
local arc = EntityLoad( "data/entities/projectiles/deck/arc_bolt.xml", x, y )
ComponentSetValueVector2( EntityGetFirstComponent( arc, "VelocityComponent" ), "mVelocity", 0, 300 )
print( "scenario arc shot" )
