-- A spell card eaten: the player picks up the arc bolt card that lies by the start, opens the inventory
-- and right-clicks the card where it went (the first cell of the spells). The card is gone and the
-- player munches it: sparks rise from its mouth for a moment (three pictures, the inventory closed),
-- then the munching is over.
dofile( "data/scripts/scenario/steer.lua" )

local function munching( player )
	return steer.child_named( player, "effect_card_munching" )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local card = steer.card_lying_near( "ARC_BOLT", px, py )
	if card == nil then
		error( "no arc bolt card lies by the start", 0 )
	end
	local cx = EntityGetTransform( card )
	steer.walk_to( cx )
	steer.wait_until_settled( player )
	steer.pick_up( card, 14 )
	steer.log( string.format( "the card carried, munching before: %s", tostring( munching( player ) ~= nil ) ) )
	-- The biome's banner over the middle of the screen, where the player stands, goes first.
	steer.wait_for_biome_banner_gone()
	steer.open_inventory()
	steer.mouse_to( 458, 56 )
	steer.wait( 10 )
	steer.click( 458, 56, "right" )
	steer.wait_until( "the card eaten", 30, function()
		return not steer.alive( card ) and munching( player ) ~= nil
	end )
	steer.log( "the card eaten, the player munching" )
	steer.tap( "I" )
	steer.wait( 4 )
	local x, y = steer.player_pos()
	local sx, sy = SteerScreenOf( x, y - 8 )
	steer.log( string.format( "the mouth on the screen at %.0f, %.0f", sx, sy ) )
	steer.tap( "F2" )
	steer.wait( 8 )
	steer.tap( "F2" )
	steer.wait( 8 )
	steer.tap( "F2" )
	steer.wait_until( "the munching over", 200, function()
		return munching( player ) == nil
	end )
	steer.log( "the munching over" )
end
