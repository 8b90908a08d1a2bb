-- The drag on the inventory screen, heard: the player, once it stands, opens the screen with I, and drags
-- the bolt wand's first card over the wand's second and third cells, ten frames on each, then down onto
-- the second cell of the other wand's row; once the card is in that wand it closes the screen with I.
-- The frames of the presses, of the cells reached and of the drop are logged for the cues to be looked
-- for where they fall in the mix.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local wands = EntityGetAllChildren( steer.child_named( player, "inventory_quick" ) ) or {}
	local card = steer.card_in( wands[1], "LIGHT_BULLET" )
	if card == nil or wands[2] == nil then
		error( "the player carries no bolt wand with a bolt and a second wand", 0 )
	end
	-- Each cue lasts a quarter of a second, and one heard over another matches less: the hover cue of the
	-- pointer's arrival is over before the screen's opening cue, the drop's before its closing cue.
	steer.mouse_to( 41, 128 )
	steer.wait( 30 )
	steer.log( "inventory key" )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen open", 30, steer.inventory_open )
	steer.wait( 20 )
	-- The shipped window's internal pixels: the bolt wand's row at y 128, its cells 20 apart from x 41;
	-- the other wand's second cell at (61, 232).
	steer.drag( { { 41, 128, 2 }, { 45, 134, 8 }, { 61, 128, 10, "first new cell" }, { 81, 128, 10, "second new cell" },
		{ 55, 190, 2 }, { 61, 232, 8 } }, "left", "card let go" )
	steer.wait_until( "the card in the other wand", 60, function()
		return EntityGetParent( card ) == wands[2]
	end )
	steer.wait( 20 )
	steer.log( "inventory key" )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen closed", 30, function()
		return not steer.inventory_open()
	end )
	steer.wait( 20 )
end
