-- No fire on the practice yard's shelf when a new player's first world gives the controls: the run
-- waits out the wake-up intro, then counts the burning cells around the shelf (its crates, its flasks
-- and the rock under them) on a few frames, and fails if any burn there at the controls or a few
-- seconds later, when a fire lit during the intro would still show.
dofile( "data/scripts/scenario/steer.lua" )

-- Around the shelf (its scene is drawn from x 440, y -215) and the bodies on it.
local LEFT, RIGHT, TOP, BOTTOM = 430, 570, -260, -170
-- At least this many cells lie in the box once it is loaded: the shelf's rock, its bricks and what
-- stands on them (an empty place holds no cell).
local SHELF_CELLS = 2000

-- The burning cells there, the first of them, and how many cells the box holds at all (a place not
-- loaded yet holds none, and would pass for one that does not burn).
local function burning_cells()
	local count, first, held = 0, nil, 0
	for y = TOP, BOTTOM do
		for x = LEFT, RIGHT do
			local name, burns = SteerCellAt( x, y )
			if name ~= nil then
				held = held + 1
			end
			if burns or name == "fire" or ( name and string.find( name, "spark", 1, true ) ) then
				count = count + 1
				first = first or string.format( "%s at %d %d", name, x, y )
			end
		end
	end
	return count, first, held
end

local function report( when )
	local count, first, held = burning_cells()
	local crates = #steer.all_looking( "prop", "blasting_crate" )
	steer.log( string.format( "shelf fire %s: %d burning cells (%s), %d cells held, blasting crates %d", when,
		count, first or "none", held, crates ) )
	return count, first, held, crates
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
		local count, first, held, crates = report( "at the controls + " .. after )
		if count > 0 then
			error( "the shelf burns with nobody near: " .. first, 0 )
		end
		-- The box is loaded (the shelf's rock and bricks), and the blasting crate beside the flasks has
		-- not gone off.
		if held < SHELF_CELLS then
			error( "the shelf is not there: " .. held .. " cells in its box", 0 )
		end
		if crates ~= 1 then
			error( "the shelf's blasting crate is gone or doubled: " .. crates, 0 )
		end
	end
end
