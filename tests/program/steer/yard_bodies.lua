-- The yard's bodies as a new game or a continued one leaves them: four seconds after the player stands,
-- when everything has settled, no barrel or crate of the yard lies inside the ground or inside another
-- body (more than half of its cells shut out of the grid by what is around them; a body resting on the
-- hills' soil sinks a few rows into it).
dofile( "data/scripts/scenario/steer.lua" )

-- The yard lies on the hills' surface, above this height; the caverns below have crates of their own.
local YARD_BOTTOM_Y = -60

local function where( id )
	return string.format( "%s at %.1f %.1f", steer.images_of( id ), EntityGetTransform( id ) )
end

function steer.run()
	steer.wait_for_standing_player()
	steer.wait( 240 )
	local barrels = steer.all_looking( "prop", "explosive_barrel" )
	local bodies = steer.all_looking( "prop", "crate" )
	for _, barrel in ipairs( barrels ) do
		table.insert( bodies, barrel )
	end
	for _, id in ipairs( bodies ) do
		local _, y = EntityGetTransform( id )
		if y > YARD_BOTTOM_Y then
			steer.log( "not in the yard: " .. where( id ) )
			goto next
		end
		local cells, shut_out = SteerBodyCells( id )
		steer.log( string.format( "%s: %d of %d cells shut out", where( id ), shut_out, cells ) )
		if cells == 0 or shut_out * 2 > cells then
			error( "a body lies inside the ground: " .. where( id ), 0 )
		end
		::next::
	end
end
