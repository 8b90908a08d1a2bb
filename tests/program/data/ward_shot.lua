-- The ward scenario's shot, run once on the player: a bolt from a stranger of another herd, fired from 40
-- pixels to the player's right (the waystone stands on its left) straight at it.
local me = GetUpdatedEntityID()
local x, y = EntityGetTransform( me )
local from_x, from_y = x + 40, y - 6
local stranger = EntityLoad( "data/entities/scenario/stranger.xml", from_x, from_y )
local bolt = EntityLoad( "data/entities/projectiles/deck/light_bullet.xml", from_x, from_y )
GameShootProjectile( stranger, from_x, from_y, x, y - 6, bolt )
print( "scenario stranger shot at frame " .. GameGetFrameNum() )
