-- The grass flowers in view, in a new game and again in its continue: once the player stands, the
-- world has faded in and the camera rests, every grass cell in view that grows a flower where the world
-- texture puts one is found from the cells, a screenshot is taken, and each flower's pixel is logged in
-- the screen's internal pixels as "steer: flower at <sx> <sy> (world <x> <y>)". Those under the
-- interface or behind the player are left out; one that a dummy, an item or a body stands in front of
-- is logged all the same and shows in neither run.
dofile( "data/scripts/scenario/steer.lua" )

-- The part of the internal 1280 x 720 screen below the interface's slots, kept off the edges where a
-- flower's pixel may fall half outside (the bars at the top right and the lines at the bottom left may
-- still hide a flower: then it shows in neither run).
local kScreenLeft, kScreenRight, kScreenTop, kScreenBottom = 24, 1256, 100, 696
-- The player's figure with its wand, around its place at its feet.
local kPlayerReachX, kPlayerReachUp = 8, 16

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

-- Whether the flower's pixel at (x, y) lies behind the player: it may stand a little otherwise once
-- read back, or hold its wand another way, so what it hides in one run it may show in the other.
local function behind_player( x, y )
	local px, py = steer.player_pos()
	return math.abs( x - px ) <= kPlayerReachX and y >= py - kPlayerReachUp and y <= py + 1
end

-- Each flower in view clear of the interface and the player: { sx, sy, x, y }.
local function flowers_in_view()
	-- The world's place of the screen's corners, from the screen's place of two world points.
	local ox, oy = SteerScreenOf( 0, 0 )
	local ux, uy = SteerScreenOf( 1, 1 )
	local x0, x1 = ( kScreenLeft - ox ) / ( ux - ox ), ( kScreenRight - ox ) / ( ux - ox )
	local y0, y1 = ( kScreenTop - oy ) / ( uy - oy ), ( kScreenBottom - oy ) / ( uy - oy )
	local found = {}
	for x = math.floor( x0 ) - 2, math.ceil( x1 ) + 2 do
		for y = math.floor( y0 ) - 2, math.ceil( y1 ) + 2 do
			local fx, fy = flower_over( x, y )
			if fx and not behind_player( fx + 0.5, fy + 0.5 ) then
				local sx, sy = SteerScreenOf( fx + 0.5, fy + 0.5 )
				if sx >= kScreenLeft and sx <= kScreenRight and sy >= kScreenTop and sy <= kScreenBottom then
					found[#found + 1] = { sx, sy, fx, fy }
				end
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
	local flowers = flowers_in_view()
	if #flowers == 0 then
		px, py = steer.player_pos()
		error( "no grass flower in view of the player at " .. px .. ", " .. py, 0 )
	end
	steer.key_down( "F2" )
	steer.log( "F2 down" )
	for _, f in ipairs( flowers ) do
		print( string.format( "steer: flower at %d %d (world %d %d)", f[1], f[2], f[3], f[4] ) )
	end
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 10 )
end
