-- A wand let go on the margin of another's cell: the player, once it stands, opens the screen with I,
-- drags the first wand from its cell of the quick inventory onto the top of the second wand's cell,
-- above that wand's picture, waits until the two wands have changed places and closes the screen with I.
dofile( "data/scripts/scenario/steer.lua" )

-- In the shipped window's internal pixels (a GUI unit is 1.25 of them): the middle of the quick
-- inventory's first cell, and a point of its second cell 3 units above the picture in its middle.
local WAND_X, WAND_Y = 36, 37
local MARGIN_X, MARGIN_Y = 61, 29

function steer.run()
	local player = steer.wait_for_standing_player()
	local quick = steer.child_named( player, "inventory_quick" )
	local wands = EntityGetAllChildren( quick ) or {}
	local first, second = wands[1], wands[2]
	if second == nil then
		error( "the player carries fewer than two wands", 0 )
	end
	steer.mouse_to( WAND_X, WAND_Y )
	steer.wait( 10 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen open", 30, steer.inventory_open )
	-- Its fade and pop-in are over in a sixth of a second.
	steer.wait( 20 )
	steer.drag( { { WAND_X, WAND_Y, 2 }, { 45, 37, 2 }, { MARGIN_X, MARGIN_Y, 4 } }, "left", "wand let go" )
	-- The quick inventory's children follow their cells: the second wand comes first once they swap.
	steer.wait_until( "the wands changed places", 60, function()
		local now = EntityGetAllChildren( quick ) or {}
		return now[1] == second and now[2] == first
	end )
	steer.log( "the wands changed places" )
	steer.wait( 10 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen closed", 30, function()
		return not steer.inventory_open()
	end )
	steer.wait( 10 )
end
