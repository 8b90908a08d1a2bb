-- The chest broken: the player, once it has stood still a moment, holds the bolt wand's trigger with the
-- aim on the chest's body, sweeping a few pixels up and down it (so that a pixel more or less in where
-- the player stands still hits), until the chest breaks; then a picture (F2) is taken.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local px, py = steer.player_pos()
	local chest = steer.with_tag( "chest", px, py )[1]
	if chest == nil then
		error( "no chest in the world", 0 )
	end
	local cx, cy = EntityGetTransform( chest )
	steer.log( string.format( "the player at %.1f %.1f, the chest at %.1f %.1f", px, py, cx, cy ) )
	-- The chest's box reaches 9 pixels above its foot.
	local sweep = 0
	steer.aim( function()
		if not steer.alive( chest ) then
			return nil, nil
		end
		sweep = sweep + 1
		local x, y = EntityGetTransform( chest )
		return x, y - 5 + 3 * math.sin( sweep / 10 )
	end )
	steer.wait( 10 )
	steer.log( "firing" )
	steer.mouse_down( "left" )
	steer.wait_until( "the chest broken", 900, function()
		return not steer.alive( chest )
	end )
	steer.mouse_up( "left" )
	steer.aim( nil )
	steer.log( "the chest broke" )
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
