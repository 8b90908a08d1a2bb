-- A found card is unknown until it is picked up: the player, once it stands, walks to the arc bolt card
-- that lies by the start (a spell the new player does not start with), shows it unknown (a picture),
-- picks it up with E and opens the inventory, the pointer over the card (a second picture).
dofile( "data/scripts/scenario/steer.lua" )

-- Read while the card lies in the world (its item part is enabled there only).
local function known( card )
	local item = EntityGetFirstComponent( card, "ItemComponent" )
	return item ~= nil and ComponentGetValueBool( item, "is_identified" )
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
	steer.log( string.format( "the card at %.1f, known before the pick-up: %s", cx, tostring( known( card ) ) ) )
	-- The picture once the screen has faded in.
	steer.wait( 60 )
	steer.tap( "F2" )
	steer.pick_up( card, 14 )
	steer.log( "the card carried" )
	steer.tap( "I" )
	steer.wait( 10 )
	-- The pointer over the first cell of the spells, where the card went: its box names the spell.
	steer.mouse_to( 458, 56 )
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.wait( 5 )
	steer.tap( "I" )
	steer.wait( 10 )
end
