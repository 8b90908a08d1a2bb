-- An item's box over the wand boxes of the inventory screen: once the start's important message has
-- gone, I opens the screen and F2 takes a picture of the bare wand boxes; then the pointer rests on the
-- first item cell of the quick inventory, where the player's flask lies, and F2 takes a second picture
-- once the flask's box has faded and popped in (about ten frames).
dofile( "data/scripts/scenario/steer.lua" )

-- The first item cell of the quick inventory in the shipped window's internal pixels (a GUI unit is
-- 1.25 of them).
local ITEM_X, ITEM_Y = 137, 37

function steer.run()
	local player = steer.wait_for_player()
	local items = EntityGetAllChildren( steer.child_named( player, "inventory_quick" ) ) or {}
	local flask = nil
	for _, item in ipairs( items ) do
		if EntityHasTag( item, "potion" ) then
			flask = item
		end
	end
	if flask == nil then
		error( "the player carries no flask", 0 )
	end
	steer.mouse_to( 900, 400 )
	steer.wait_for_biome_banner_gone()
	steer.wait( 40 )
	steer.open_inventory()
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.wait( 5 )
	steer.mouse_to( ITEM_X, ITEM_Y )
	steer.wait( 40 )
	-- A screen that closed meanwhile would leave the wand boxes dark as well.
	if not steer.inventory_open() then
		error( "the inventory screen closed before the second picture", 0 )
	end
	steer.tap( "F2" )
	-- The picture is written before the quit.
	steer.wait( 20 )
end
