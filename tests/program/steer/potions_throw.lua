-- The water flask thrown: the player, once it stands, walks west to the flask nearest it by the start
-- (hopping where the crate stops it), presses E until it carries the flask, turns the wheel up once to
-- take it in the hand, and throws it up to the west with a left click; two pictures (F2) are taken of
-- its flight, and the run waits until it has burst.
dofile( "data/scripts/scenario/steer.lua" )

-- Whether the holder is among the entity's parents.
local function carried_by( id, holder )
	local parent = steer.alive( id ) and EntityGetParent( id ) or 0
	while parent ~= nil and parent ~= 0 do
		if parent == holder then
			return true
		end
		parent = EntityGetParent( parent )
	end
	return false
end

-- The water flask lies west of the start, the nearest of the flasks there.
local function take_the_water_flask( player )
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
		if carried_by( flask, player ) then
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

function steer.run()
	local player = steer.wait_for_standing_player()
	local flask = take_the_water_flask( player )
	steer.mouse_to( 500, 100 )
	steer.wait( 10 )
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	local px, py = steer.player_pos()
	steer.wait_until( "the flask in flight", 60, function()
		if not steer.alive( flask ) or EntityGetParent( flask ) ~= 0 then
			return false
		end
		local x, y = EntityGetTransform( flask )
		return ( x - px ) ^ 2 + ( y - py ) ^ 2 > 100
	end )
	steer.log( "the flask in flight" )
	steer.tap( "F2" )
	steer.wait( 6 )
	steer.tap( "F2" )
	steer.wait_until( "the flask burst", 300, function()
		return not steer.alive( flask )
	end )
	steer.log( "the flask burst" )
	steer.wait( 30 )
end
