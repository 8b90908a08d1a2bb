-- The inspector's file-path box and the chooser it opens: F5, then I with a click on the player opens
-- the inspector on it (I opens the inventory too: a second I closes it). The wheel brings the damage
-- model's ragdoll-file box onto the screen; a click on it opens the chooser in data/, where ragdolls/,
-- up again, ragdolls/ and grazer/ lead to filenames.txt. A picture of the chooser there, a click on the
-- file, and a picture of the inspector holding the path.
dofile( "data/scripts/scenario/steer.lua" )

local kBox = "ragdoll_filenames_file"
local kBottom = 690 -- internal pixels (1280 x 720): a box whose top is above this can be clicked

-- Where the debug interface shows the sprite of that name, once it does.
local function shown( name, limit )
	return steer.wait_until( "the debug sprite " .. name, limit or 60, function()
		local x, y = SteerDebugSprite( name )
		if x then
			return { x, y }
		end
	end )
end

local function click_shown( name )
	local at = shown( name )
	steer.log( string.format( "clicking %s at %.0f %.0f", name, at[1], at[2] ) )
	steer.click( at[1] + 20, at[2] + 15 )
	steer.wait( 3 )
end

-- The wheel over the panel scrolls it until the box's row is on the screen.
local function scroll_to( name )
	local at = shown( name, 120 )
	for turn = 1, 150 do
		if at[2] >= 0 and at[2] < kBottom then
			return
		end
		if turn == 1 then
			steer.log( string.format( "%s at %.0f %.0f: the wheel scrolls the panel", name, at[1], at[2] ) )
		end
		steer.mouse_to( at[1], 360 )
		steer.wheel( at[2] >= kBottom and "down" or "up" )
		steer.wait( 3 )
		at = shown( name )
	end
	error( string.format( "the wheel did not bring %s onto the screen: it is at %.0f %.0f", name, at[1], at[2] ), 0 )
end

function steer.run()
	steer.wait_for_player()
	steer.wait( 20 )
	steer.tap( "F5" )
	steer.wait( 10 )
	steer.open_inspector_on( steer.player() )
	steer.wait( 10 )
	scroll_to( kBox )
	click_shown( kBox )
	click_shown( "ragdolls/" )
	click_shown( "../" )
	click_shown( "ragdolls/" )
	click_shown( "grazer/" )
	shown( "filenames.txt" )
	steer.tap( "F2" )
	steer.wait( 10 )
	click_shown( "filenames.txt" )
	steer.wait( 10 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
