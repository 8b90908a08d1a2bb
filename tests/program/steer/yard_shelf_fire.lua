-- No fire on the practice yard's shelf when a new player's first world gives the controls: the run
-- waits out the wake-up intro, then counts the burning cells around the shelf (its crates, its flasks
-- and the rock under them) on a few frames, and fails if any burn there at the controls or a few
-- seconds later, when a fire lit during the intro would still show.
dofile( "data/scripts/scenario/steer.lua" )

-- Around the shelf (its scene is drawn from x 440, y -215) and the bodies on it.
local LEFT, RIGHT, TOP, BOTTOM = 430, 570, -260, -170

local function burning_cells()
	local count, first = 0, nil
	for y = TOP, BOTTOM do
		for x = LEFT, RIGHT do
			local name, burns = SteerCellAt( x, y )
			if burns or name == "fire" or ( name and string.find( name, "spark", 1, true ) ) then
				count = count + 1
				first = first or string.format( "%s at %d %d", name, x, y )
			end
		end
	end
	return count, first
end

local function report( when )
	local count, first = burning_cells()
	local crates = #steer.all_looking( "prop", "blasting_crate" )
	steer.log( string.format( "shelf fire %s: %d burning cells (%s), blasting crates %d", when, count,
		first or "none", crates ) )
	return count, first
end

function steer.run()
	local watched = 0
	steer.wait_until( "the end of the intro", 6000, function()
		watched = watched + 1
		if watched % 60 == 0 then
			report( "in the intro at frame " .. watched )
		end
		return steer.state() ~= "intro" and steer.state() ~= "loading"
	end )
	steer.wait_for_standing_player()
	for _, after in ipairs( { 0, 120, 240 } ) do
		if after > 0 then
			steer.wait( 120 )
		end
		local count, first = report( "at the controls + " .. after )
		if count > 0 then
			error( "the shelf burns with nobody near: " .. first, 0 )
		end
	end
end
