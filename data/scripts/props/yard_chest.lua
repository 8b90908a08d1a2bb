-- The yard's chest, run as it is made, after its own search for a surface, and every frame for its first
-- two seconds: the hill's soil about the camp's hollow may still be settling under it, and an upright
-- chest whose ground sinks away is set down onto the ground a few cells below it. Where the search left
-- it on the ground and within a third of a quarter turn of upright, it stays. Where it left it in the
-- air (nothing in reach), on its side against the hill the camp's hollow cuts, or on its head or
-- leaning on the soil and grass falling into the hollow (soon in the air), it is stood upright on the
-- first ground straight below the crest west of the start. A cell counts as ground when the probe of
-- the surface normal, from inside it, finds a way out: a drop of rain or a grain of loose soil on the
-- way down is passed through.
local crest_x = 178
local crest_top = -200
local reach = 160
local most_turn = 0.5

local function on_ground( x, y )
	local _, _, _, distance = GetSurfaceNormal( x, y, 2, 4 )
	return distance < 0
end

local function stand_on_crest( id )
	local top = crest_top
	while top < crest_top + reach do
		local hit, _, free_y = Raytrace( crest_x, top, crest_x, crest_top + reach )
		if not hit then
			return
		end
		if on_ground( crest_x, free_y + 1 ) then
			EntitySetTransform( id, crest_x, free_y + 1, 0 )
			return
		end
		top = free_y + 1
	end
end

-- How far below its foot the ground may have sunk for the chest to follow it down.
local settle = 12

-- The chests already placed (the script's state lives in its shared machine between frames).
placed_chests = placed_chests or {}

-- Where the first cell below the chest's foot lies more than one cell down (and within `settle`), the
-- chest is set down onto it; with nothing in reach it stands on the crest.
local function follow_ground_down( id, x, y, angle )
	local hit, _, ground_y = Raytrace( x, y - 1, x, y + settle )
	if not hit then
		stand_on_crest( id )
	elseif ground_y - y > 1 then
		EntitySetTransform( id, x, ground_y + 1, angle )
	end
end

local id = GetUpdatedEntityID()
local x, y, angle = EntityGetTransform( id )
if placed_chests[id] then
	follow_ground_down( id, x, y, angle )
else
	placed_chests[id] = true
	if math.abs( angle ) > most_turn or not on_ground( x, y ) then
		stand_on_crest( id )
	end
end
