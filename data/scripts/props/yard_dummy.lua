-- A dummy of the yard, run once as it is made: it stands upright on the first ground straight below
-- where the yard sets it. Its own search for a surface (switched off for the yard's dummies) took the
-- nearest cell in any direction, a body's among them: the dummies crowded onto the wake-up intro's torch
-- stand and hung in the air once it fell over, and the one by the barrels stood on the floor beside the
-- first barrel. A cell counts as ground when the probe of the surface normal, from inside it, finds a
-- way out: a drop of rain or a grain of loose soil on the way down is passed through.
local reach = 200
-- How deep the search passes through what it does not take for ground: a raindrop, a few grains of loose
-- soil. Anything thicker on the way (a scene's building set over the dummy's place) is stood on, or the
-- dummy would fall through it into the ground below.
local pass_through = 12

local function on_ground( x, y )
	local _, _, _, distance = GetSurfaceNormal( x, y, 2, 4 )
	return distance < 0
end

local id = GetUpdatedEntityID()
local x, y = EntityGetTransform( id )
local top = y
local first = nil
while top < y + reach do
	local hit, _, free_y = Raytrace( x, top, x, y + reach )
	if not hit then
		return
	end
	first = first or free_y
	if on_ground( x, free_y + 1 ) or free_y - first > pass_through then
		local stand = on_ground( x, free_y + 1 ) and free_y or first
		EntitySetTransform( id, x, stand + 1, 0 )
		return
	end
	top = free_y + 1
end
