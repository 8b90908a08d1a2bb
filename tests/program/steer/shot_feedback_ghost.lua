-- The ghost run: once the player stands, E takes the flask at its feet; a turn of the wheel up brings it
-- to the hand, and one click throws it up and to the west: it bursts at once beside the player, by the bolt
-- wand lying free there. The run waits for the wand ghost, then for the player to be hurt by it, keeps a
-- picture, and ends after the ghost has reported again.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	local flask = steer.with_tag( "potion", x, y )[1]
	if flask == nil then
		error( "no flask of the lively concoction by the start", 0 )
	end
	steer.wait_until_pickable( flask )
	steer.tap( "E" )
	steer.wait_until( "the flask taken", 60, function() return EntityGetParent( flask ) ~= 0 end )
	steer.log( "the flask is taken" )
	steer.wheel( "up" )
	steer.wait_until( "the flask in the hand", 60, function() return steer.held_item() == flask end )
	local wand = nil
	for _, id in ipairs( steer.with_tag( "wand", x, y ) ) do
		if EntityGetParent( id ) == 0 then
			wand = id
			break
		end
	end
	if wand == nil then
		error( "no free wand by the start", 0 )
	end
	local wx, wy = EntityGetTransform( wand )
	steer.log( string.format( "the free wand lies at %.1f %.1f", wx, wy ) )
	steer.aim_at( x - 173, y - 133 )
	steer.wait_for_aim()
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	local ghost = steer.wait_until( "the wand ghost", 240, function() return steer.with_tag( "wand_ghost" )[1] end )
	steer.log( "the wand ghost came" )
	local hp = steer.health( player )
	steer.wait_until( "the ghost's shots on the player", 300, function()
		local now = steer.health( player )
		return now ~= nil and now < hp
	end )
	steer.log( "the player is hurt" )
	steer.tap( "F2" )
	-- The ghost reports every 20 frames: the last report comes after the hit.
	steer.wait( 30 )
	if not steer.alive( ghost ) then
		error( "the wand ghost is gone", 0 )
	end
end
