-- Picking up by the start: the player, once it stands, walks east to between the homing wand and the
-- digger card that lie there, presses E until it carries both, and turns the wheel up once; the homing
-- wand, the last of its wands, comes to its hand.
dofile( "data/scripts/scenario/steer.lua" )

local function in_hand( player )
	local inventory = EntityGetFirstComponent( player, "Inventory2Component" )
	return inventory and ComponentGetValueInt( inventory, "mActiveItem" )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local wand = steer.nearest_looking( "item", "wand_homing.png", px, py )
	local card = steer.nearest_looking( "item", "digger.png", px, py )
	if wand == nil or card == nil then
		error( "no homing wand or digger card lies by the start", 0 )
	end
	local wx = EntityGetTransform( wand )
	local cx = EntityGetTransform( card )
	steer.log( string.format( "the wand at %.1f, the card at %.1f", wx, cx ) )
	-- Both within the reach of E (14 pixels) from between them.
	steer.walk_to( ( wx + cx ) * 0.5 )
	steer.wait_until_settled( player )
	local presses = 0
	steer.wait_until( "the wand and the card carried", 200, function()
		if steer.carried( wand ) and steer.carried( card ) then
			return true
		end
		-- A press every 15 frames, as a player tries again.
		presses = presses + 1
		if presses % 15 == 1 then
			steer.key_down( "E" )
		elseif presses % 15 == 3 then
			steer.key_up( "E" )
		end
		return false
	end )
	steer.key_up( "E" )
	steer.log( "the wand and the card carried" )
	steer.wait( 10 )
	steer.wheel( "up" )
	steer.wait_until( "the homing wand in the hand", 30, function()
		return in_hand( player ) == wand
	end )
	steer.log( "the homing wand in the hand" )
	steer.wait( 10 )
end
