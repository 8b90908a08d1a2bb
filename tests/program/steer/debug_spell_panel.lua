-- The panel run: once the player stands, F5 switches debug mode on and I opens the inventory screen with
-- the panel. The key 2 takes the bomb wand and, once it is in the hand, a click on the panel's first action
-- adds nothing to its full deck; the key 1 takes the bolt wand, where two clicks add a card each (the
-- next click comes once the card is in) and a third adds nothing.
dofile( "data/scripts/scenario/steer.lua" )

-- Internal pixels (1280 x 720): the panel's first cell is centred at (776, 176).
local FIRST_ACTION_X, FIRST_ACTION_Y = 776, 176

local function cards( wand )
	return #( EntityGetAllChildren( wand ) or {} )
end

local function take( key, image )
	steer.tap( key )
	return steer.wait_until( "the " .. image .. " in the hand", 60, function()
		local held = steer.held_item()
		return held and string.find( steer.images_of( held ), image, 1, true ) and held
	end )
end

-- A click on the first action; the wand should then hold `expected` cards, which it does within the
-- frames a click takes or never.
local function click_first_action( wand, expected )
	steer.click( FIRST_ACTION_X, FIRST_ACTION_Y )
	steer.wait_until( "the wand to hold " .. expected .. " cards", 30, function() return cards( wand ) == expected end )
	steer.wait( 10 )
	if cards( wand ) ~= expected then
		error( "the wand holds " .. cards( wand ) .. " cards, not " .. expected, 0 )
	end
	steer.log( "the wand holds " .. expected .. " cards" )
	-- The interface takes two clicks within 0.35 s of game time as one double click: the next click
	-- is one of its own.
	steer.wait( 25 )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	steer.tap( "F5" )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen", 60, steer.inventory_open )
	local bomb = take( "Digit2", "wand_bomb" )
	click_first_action( bomb, cards( bomb ) )
	local bolt = take( "Digit1", "wand_bolt" )
	local dealt = cards( bolt )
	click_first_action( bolt, dealt + 1 )
	click_first_action( bolt, dealt + 2 )
	click_first_action( bolt, dealt + 2 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
