-- The bomb run: a few steps east, the bomb wand with one turn of the wheel, and one bomb thrown high
-- at the dummy that stands beside the yard's two barrels; then the blasts are waited for.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	steer.log( string.format( "player at %.1f %.1f", x, y ) )
	steer.walk_to( x + 30 )
	local barrel = steer.nearest_looking( "prop", "explosive_barrel", x, y )
	local bx, by = EntityGetTransform( barrel )
	local dummy = steer.nearest_looking( "prop", "target_dummy.png", bx, by )
	local dx, dy = EntityGetTransform( dummy )
	steer.log( string.format( "barrel at %.1f %.1f, dummy at %.1f %.1f", bx, by, dx, dy ) )
	local px, py = steer.player_pos()
	steer.log( string.format( "throwing from %.1f %.1f", px, py ) )
	-- The ember bomb leaves at about 225 pixels a second and falls at 400: a high lob over the first
	-- dummies that comes down between the dummy and the barrels.
	local ax, ay = steer.lob( px, py - 4, ( bx + dx ) * 0.5, ( by + dy ) * 0.5, 225, 400, true )
	if ax == nil then
		error( "the barrels are out of the bomb's reach", 0 )
	end
	steer.aim_at( ax, ay )
	steer.wait( 10 )
	steer.wheel( "down" )
	steer.wait( 60 )
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	steer.aim( nil )
	steer.wait_until( "the barrels and the board", 600, function()
		return #steer.all_looking( "prop", "explosive_barrel" ) == 0
	end )
	steer.wait( 120 )
end
