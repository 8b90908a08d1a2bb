-- The stranger's shot: the player, set down by the ward stone, lands and picks it up with E, looks right
-- (the hand and what it holds face the shot) and takes in hand what the run names in shot_hand.lua (the
-- ward stone by its key, or the wand); a picture (F2) is kept as the bolt meets the ward (its energy
-- falls) or the player (its hit points fall).
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/shot_hand.lua" )

function steer.run()
	local player = steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local ward = steer.nearest_named( "item", "shield_ward", x, y )
	if ward == nil then
		error( "no ward stone by the player", 0 )
	end
	steer.pick_up( ward )
	steer.aim_at( x + 60, y - 6 )
	steer.tap( shot_hand_key )
	steer.wait_until( "the " .. shot_hand_what .. " in hand", 30, function()
		local held = steer.held_item()
		return held ~= nil and ( held == ward ) == ( shot_hand_what == "ward" )
	end )
	steer.log( "the " .. shot_hand_what .. " in hand" )
	local full = steer.health( player )
	local shield = EntityGetFirstComponent( ward, "EnergyShieldComponent" )
	-- The ward's shield reads only while the ward is in hand.
	local function energy()
		return shield and ComponentGetValueFloat( shield, "energy" )
	end
	local charged = energy()
	steer.wait_until( "the stranger's bolt", 600, function()
		local now = energy()
		return steer.health( player ) < full or ( charged ~= nil and now ~= nil and now < charged )
	end )
	steer.log( "the bolt met the " .. shot_hand_what )
	steer.tap( "F2" )
	steer.wait( 30 )
end
