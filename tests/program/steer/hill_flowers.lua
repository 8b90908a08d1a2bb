-- The hills' flowers on their flowering soil, in a new game and again in its continue: once the player
-- stands and the world has faded in, the player walks to the nearest flower when none is in view (in
-- the continue it stands where it left off, beside it); once the camera rests, every flowering soil
-- cell in view with air over it is found from the cells, a screenshot is taken, and the place where
-- its flower's blossom shows is logged in the screen's internal pixels as
-- "steer: hill flower at <sx> <sy>".
dofile( "data/scripts/scenario/steer.lua" )

local kFlowerSoil = "flowering_soil"
-- The grown flower stands 8 cells over its cell, its blossom in the two top rows (7 and 8 cells up).
local kBlossomAbove = 7

-- The flowering soil cells with air over them within reach of (px, py), nearest first.
local function flower_cells( px, py, reach_x, reach_y )
	local found = {}
	for x = math.floor( px ) - reach_x, math.floor( px ) + reach_x do
		for y = math.floor( py ) - reach_y, math.floor( py ) + reach_y do
			if SteerCellAt( x, y ) == kFlowerSoil and SteerCellAt( x, y - 1 ) == nil then
				found[#found + 1] = { x, y }
			end
		end
	end
	table.sort( found, function( a, b )
		return math.abs( a[1] - px ) + math.abs( a[2] - py ) < math.abs( b[1] - px ) + math.abs( b[2] - py )
	end )
	return found
end

-- The blossom's screen place of each flower well inside the screen and clear of the player.
local function blossoms_in_view( px, py )
	local shown = {}
	for _, cell in ipairs( flower_cells( px, py, 220, 130 ) ) do
		local sx, sy = SteerScreenOf( cell[1] + 0.5, cell[2] - kBlossomAbove )
		local beside_player = math.abs( cell[1] - px ) < 10 and math.abs( cell[2] - py ) < 24
		if sx > 40 and sx < 1240 and sy > 40 and sy < 680 and not beside_player then
			shown[#shown + 1] = { sx, sy, cell[1], cell[2] }
		end
	end
	return shown
end

function steer.run()
	steer.wait_for_standing_player()
	steer.wait_for_biome_banner_gone()
	local px, py = steer.player_pos()
	steer.wait_for_camera_at_rest( px, py, 20 )
	px, py = steer.player_pos()
	if #blossoms_in_view( px, py ) == 0 then
		local far = flower_cells( px, py, 600, 200 )
		if #far == 0 then
			error( "no hill flower within 600 cells of the player at " .. px .. ", " .. py, 0 )
		end
		steer.log( string.format( "walking to the hill flower at %d %d", far[1][1], far[1][2] ) )
		-- Beside it, not on it: the player would hide it.
		local side = far[1][1] < px and 24 or -24
		steer.walk_to( far[1][1] + side, 6, 1200 )
		steer.wait_for_standing_player()
		px, py = steer.player_pos()
		steer.wait_for_camera_at_rest( px, py, 20 )
		px, py = steer.player_pos()
	end
	local blossoms = blossoms_in_view( px, py )
	if #blossoms == 0 then
		error( "no hill flower in view of the player at " .. px .. ", " .. py, 0 )
	end
	steer.key_down( "F2" )
	steer.log( "F2 down" )
	for _, b in ipairs( blossoms ) do
		print( string.format( "steer: hill flower at %d %d (cell %d %d)", b[1], b[2], b[3], b[4] ) )
	end
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 10 )
end
