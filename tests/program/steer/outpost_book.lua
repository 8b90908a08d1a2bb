-- The chronicle: the player, set down by it, lands and picks it up with E; then the inventory is opened
-- and the mouse put on the book's item slot (the first of the items, right of the wands) so that its
-- box shows its text, and a picture (F2) is kept.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local book = steer.nearest_named( "item", "book_chronicle", x, y )
	if book == nil then
		error( "no chronicle by the player", 0 )
	end
	steer.pick_up( book )
	steer.open_inventory()
	steer.mouse_to( 220, 60 )
	-- The box comes up once the mouse has rested on the slot.
	steer.wait( 10 )
	steer.tap( "F2" )
	steer.wait( 20 )
end
