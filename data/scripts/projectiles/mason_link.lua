-- A linked bolt passes through brick: each frame's line of brick ends on the cell of the bolt it joins,
-- which would strike it and end the link.
local projectile = EntityGetFirstComponent( GetUpdatedEntityID(), "ProjectileComponent" )
if projectile ~= nil then
	ComponentSetValue( projectile, "go_through_this_material", "brick" )
end
