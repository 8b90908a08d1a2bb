-- The drag on the inventory screen: the player, once it stands (and at the wand bench, when it may edit
-- its wands only there), opens the screen with I, drags the bolt wand's first card onto the second cell
-- of the other wand's row, waits until the card is in that wand, and closes the screen with I.
dofile( "data/scripts/scenario/steer.lua" )

-- Where the screen lays out the first wand's first card and the second cell of the second wand, in the
-- shipped window's internal pixels (a GUI unit is 1.25 of them).
local CARD_X, CARD_Y = 41, 128
local DROP_X, DROP_Y = 61, 232

function steer.run()
	local player = steer.wait_for_standing_player()
	local effect = GameGetGameEffect( player, "EDIT_WANDS_EVERYWHERE" )
	if effect == nil or effect == 0 then
		local px, py = steer.player_pos()
		local bench = steer.nearest_named( "workshop", "workshop", px, py )
		if bench == nil then
			error( "no wand bench in the world", 0 )
		end
		local bx = EntityGetTransform( bench )
		steer.log( string.format( "walking from %.1f to the bench at %.1f", px, bx ) )
		-- Within 14 pixels of its feet the player's box lies well inside the bench's (24 to either side).
		steer.walk_to( bx, 14 )
		steer.wait_until_settled( player )
		steer.log( string.format( "at the bench, at %.1f", steer.player_pos() ) )
	end
	local wands = EntityGetAllChildren( steer.child_named( player, "inventory_quick" ) ) or {}
	local bolt_wand, other_wand = wands[1], wands[2]
	local card = steer.card_in( bolt_wand, "LIGHT_BULLET" )
	if card == nil or other_wand == nil then
		error( "the player carries no bolt wand with a bolt and a second wand", 0 )
	end
	steer.mouse_to( CARD_X, CARD_Y )
	steer.wait( 10 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen open", 30, steer.inventory_open )
	-- Its fade and pop-in are over in a sixth of a second.
	steer.wait( 20 )
	steer.drag( { { CARD_X, CARD_Y, 2 }, { 45, 134, 2 }, { 55, 190, 2 }, { DROP_X, DROP_Y, 4 } } )
	steer.wait_until( "the card in the other wand", 60, function()
		return EntityGetParent( card ) == other_wand
	end )
	steer.log( "the card is in the other wand" )
	steer.wait( 10 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen closed", 30, function()
		return not steer.inventory_open()
	end )
	steer.wait( 10 )
end
