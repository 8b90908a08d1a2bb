-- The grass flowers around the player, in a new game and again in its continue: once the player stands,
-- the world has faded in and the camera rests, every grass cell near it that grows a flower where the world texture
-- puts one is found from the cells, a screenshot is taken, and each flower's pixel is logged in the
-- screen's internal pixels as "steer: flower at <sx> <sy>".
dofile( "data/scripts/scenario/steer.lua" )

local reach_x = 140
local reach_y = 80

-- Bit k of a whole number, as two's complement has it (also below 0).
local function bit_of( n, k )
	return math.floor( n / 2 ^ k ) % 2
end

-- The flower's pixel over the grass cell at (x, y), or nil: only on the stripes that grow a second
-- blade pixel, with air in the two cells above and the flower's own pattern; the tip leans one to the
-- left on some columns.
local function flower_over( x, y )
	if SteerCellAt( x, y ) ~= "grass" or SteerCellAt( x, y - 1 ) ~= nil or SteerCellAt( x, y - 2 ) ~= nil then
		return nil
	end
	if bit_of( x, 2 ) ~= 0 or bit_of( y, 3 ) ~= 0 or bit_of( y * 7 + x * 3, 3 ) ~= 0 then
		return nil
	end
	if bit_of( y * 2 - x * 3, 2 ) == 0 then
		return x - 1, y - 2
	end
	return x, y - 2
end

local function flowers_near( px, py )
	local found = {}
	for x = math.floor( px ) - reach_x, math.floor( px ) + reach_x do
		for y = math.floor( py ) - reach_y, math.floor( py ) + reach_y do
			local fx, fy = flower_over( x, y )
			if fx then
				found[#found + 1] = { fx, fy }
			end
		end
	end
	return found
end

function steer.run()
	steer.wait_for_standing_player()
	-- The biome's banner hides the ground in front of the player; a continue fades the world in over
	-- its first frames, well before the banner would have gone.
	steer.wait_for_biome_banner_gone()
	local px, py = steer.player_pos()
	steer.wait_for_camera_at_rest( px, py, 20 )
	px, py = steer.player_pos()
	local flowers = flowers_near( px, py )
	if #flowers == 0 then
		error( "no grass flower near the player at " .. px .. ", " .. py, 0 )
	end
	steer.key_down( "F2" )
	steer.log( "F2 down" )
	for _, flower in ipairs( flowers ) do
		local sx, sy = SteerScreenOf( flower[1] + 0.5, flower[2] + 0.5 )
		print( string.format( "steer: flower at %d %d (world %d %d)", sx, sy, flower[1], flower[2] ) )
	end
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 10 )
end
