-- The drone's run: the player walks to the drone launcher, picks it up with E, takes it in hand with
-- the wheel and uses it aimed at the spear hunter; once the drone is out a picture (F2) is kept, and
-- another once the drone's first bolt is in the air; then the drone is given time to fire on.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	-- The yard and the start's items come into the world a few frames after the player.
	local launcher, hunter = nil, nil
	steer.wait_until( "the launcher and the spear hunter", 120, function()
		launcher = steer.nearest_looking( "item", "drone_launcher.png", x, y )
		hunter = steer.nearest_looking( "enemy", "spear_hunter_sprite", x, y )
		return launcher and hunter
	end )
	steer.walk_to( EntityGetTransform( launcher ), 3 )
	steer.pick_up( launcher )
	steer.log( "the launcher in hand after " .. steer.take_in_hand( launcher, "up", 1 ) .. " notches" )
	steer.aim_at_entity( hunter, 0, -8 )
	steer.wait( 10 )
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	local drone = steer.wait_until( "the drone", 120, function()
		return steer.with_tag( "drone" )[1]
	end )
	steer.log( "the drone is out" )
	steer.tap( "F2" )
	-- A launch of its wand puts off the frame the wand can next be used.
	local wand = EntityGetFirstComponent( drone, "AbilityComponent" )
	local usable = ComponentGetValueInt( wand, "mNextFrameUsable" )
	steer.wait_until( "the drone's first bolt", 600, function()
		return steer.alive( drone ) and ComponentGetValueInt( wand, "mNextFrameUsable" ) ~= usable
	end )
	steer.log( "a bolt is in the air" )
	steer.tap( "F2" )
	steer.wait( 120 )
end
