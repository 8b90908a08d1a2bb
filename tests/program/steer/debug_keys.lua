-- What the runs of the developer's keys share: debug mode and the view settings, whose check boxes
-- stand where the interface puts them in internal pixels (1280 x 720), and the pick-up of an item.
debug_keys = {}

-- The view settings' check boxes: x 1145, one row every 30 pixels.
debug_keys.box_x = 1145
debug_keys.boxes = {
	shapes = 44,
	boxes = 74,
	pick = 254,
	keys = 314,
	entities = 344,
	biome_height = 584,
	counts = 614,
	wang = 644,
}

-- F5: debug mode on, once the player is in the world.
function debug_keys.debug_mode()
	steer.wait_for_player()
	steer.wait( 10 )
	steer.tap( "F5" )
	steer.wait( 8 )
end

-- F6 opens the view settings, each named box is clicked, F6 closes them again.
function debug_keys.view_settings( names )
	steer.tap( "F6" )
	steer.wait( 8 )
	for _, name in ipairs( names ) do
		local y = debug_keys.boxes[name]
		if y == nil then
			error( "no check box " .. name .. " in the view settings", 0 )
		end
		steer.click( debug_keys.box_x, y )
	end
	steer.wait( 5 )
	steer.tap( "F6" )
	steer.wait( 8 )
end

-- The player walks to the item and presses E until it carries it, as a player tries again.
function debug_keys.pick_up( id )
	local x = EntityGetTransform( id )
	steer.walk_to( x, 3 )
	steer.wait( 5 )
	for try = 1, 8 do
		steer.tap( "E" )
		for wait = 1, 15 do
			if steer.carried( id ) then
				return try
			end
			steer.frame()
		end
	end
	error( "the item " .. id .. " was not picked up after 8 presses of E", 0 )
end
