-- A linked bolt passes through brick: the shot's bolts fly nearly one behind the other, and the one behind
-- would strike the brick laid towards the one ahead and end the link after a few cells.
local projectile = EntityGetFirstComponent( GetUpdatedEntityID(), "ProjectileComponent" )
if projectile ~= nil then
	ComponentSetValue( projectile, "go_through_this_material", "brick" )
end
