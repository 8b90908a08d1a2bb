-- The swift player's trip: once it stands, east (hopping over the yard's barrels, bodies that are
-- ground to it) until the hills' crate lies 1,500 px behind, by when it must have been put aside; then
-- back west until it is made again.
dofile( "data/scripts/scenario/steer.lua" )

-- The hills' one crate (the yard's crates go by other names).
local function crate()
	return steer.nearest_named( "prop", "crate", 400, -412 )
end

function steer.run()
	steer.wait_for_standing_player()
	local first = steer.wait_until( "the hills' crate", 120, crate )
	local cx, cy = EntityGetTransform( first )
	steer.log( string.format( "crate at %.1f %.1f", cx, cy ) )
	local aside_at = nil
	steer.walk_until( "D", "the crate 1500 px behind", 900, function()
		local px = steer.player_pos()
		if aside_at == nil and not steer.alive( first ) then
			aside_at = px
			steer.log( string.format( "crate put aside with the player at x %.1f", px ) )
		end
		return px >= cx + 1500
	end )
	if aside_at == nil then
		error( "the crate 1500 px behind the player was not put aside", 0 )
	end
	steer.walk_until( "A", "the crate made again", 900, crate )
	steer.log( string.format( "crate made again with the player at x %.1f", steer.player_pos() ) )
end
