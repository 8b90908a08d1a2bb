-- A newcomer's first walk, as one who has not learnt that W flies: once the player stands (in a first
-- world, when the wake-up intro hands over the controls), D alone is held east past the yard's dummies,
-- over the barrels and the gantry's floor to the foot of its east ramp, then A alone back west to where
-- it woke. Each leg ends where it gets to or where the walker stands still a second and a half without
-- getting anywhere (a stop), which fails the run, naming where it stopped and what lies about it.
dofile( "data/scripts/scenario/steer.lua" )

-- A walker that has not moved this far in STOP_FRAMES is stopped.
local STOP_FRAMES = 90
local STOP_REACH = 1
-- The gantry's east ramp ends here, on the world's own ground.
local GANTRY_EAST_END = 390

local function near( x, y )
	local found = {}
	for _, id in ipairs( EntityGetWithTag( "prop" ) or {} ) do
		local bx, by = EntityGetTransform( id )
		if math.abs( bx - x ) < 24 and math.abs( by - y ) < 30 then
			table.insert( found, string.format( "%s at %.1f %.1f", steer.images_of( id ) or "?", bx, by ) )
		end
	end
	return #found > 0 and table.concat( found, ", " ) or "no body"
end

-- Holds `key` alone until reached(x) or a stop; the walker's place and whether it got there.
local function walk_alone( key, what, reached, limit )
	local marks = {}
	steer.key_down( key )
	for i = 1, limit do
		local x, y = steer.player_pos()
		if x == nil then
			steer.key_up( key )
			error( "the player is gone while walking to " .. what, 0 )
		end
		if reached( x ) then
			steer.key_up( key )
			steer.log( string.format( "%s reached at %.1f %.1f", what, x, y ) )
			return x, y
		end
		marks[i] = x
		local back = marks[i - STOP_FRAMES]
		if back ~= nil and math.abs( x - back ) < STOP_REACH then
			steer.key_up( key )
			error( string.format( "the walker holding %s stopped at %.1f %.1f on its way to %s (%s)", key, x, y,
				what, near( x, y ) ), 0 )
		end
		coroutine.yield()
	end
	steer.key_up( key )
	error( string.format( "the walker holding %s did not reach %s in %d frames", key, what, limit ), 0 )
end

function steer.run()
	steer.wait_for_standing_player( 7000 )
	local start_x, start_y = steer.player_pos()
	steer.log( string.format( "the newcomer stands at %.1f %.1f", start_x, start_y ) )
	local barrels = {}
	for _, id in ipairs( steer.all_looking( "prop", "explosive_barrel" ) ) do
		table.insert( barrels, string.format( "%.1f %.1f", EntityGetTransform( id ) ) )
	end
	steer.log( "the yard's barrels at " .. table.concat( barrels, ", " ) )
	walk_alone( "D", "the gantry's east end", function( x ) return x >= GANTRY_EAST_END end, 900 )
	walk_alone( "A", "the place it woke", function( x ) return x <= start_x + 4 end, 900 )
end
