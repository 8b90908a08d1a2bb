-- The water flask by the start, as both flask runs take it (they load this file): the nearest of the
-- flasks west of the player, walked to, E pressed until it is carried, and a turn of the wheel up until it
-- is in the hand. Returns the flask.
function take_the_water_flask( player )
	local px, py = steer.player_pos()
	local flask = nil
	for _, id in ipairs( steer.all_looking( "item", "potion_glass", px, py ) ) do
		if EntityGetTransform( id ) < px then
			flask = id
			break
		end
	end
	if flask == nil then
		error( "no flask lies west of the start", 0 )
	end
	local fx, fy = EntityGetTransform( flask )
	steer.log( string.format( "the flask at %.1f %.1f", fx, fy ) )
	steer.walk_to( fx, 6 )
	local tries = 0
	steer.wait_until( "the flask carried", 240, function()
		if steer.carried( flask ) then
			steer.key_up( "E" )
			return true
		end
		-- E again every 15 frames, while the player comes to rest within reach.
		tries = tries + 1
		if tries % 15 == 1 then
			steer.key_down( "E" )
		elseif tries % 15 == 3 then
			steer.key_up( "E" )
		end
		return false
	end )
	steer.wheel( "up" )
	local inventory = EntityGetFirstComponent( player, "Inventory2Component" )
	steer.wait_until( "the flask in the hand", 30, function()
		return ComponentGetValueInt( inventory, "mActiveItem" ) == flask
	end )
	steer.log( "the flask in the hand" )
	return flask
end
