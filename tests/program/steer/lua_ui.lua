-- The relic's note and the scripted screen's frame: the note opens by the start, where the framed note
-- is pictured once the frame has faded in; D walks the player east until the note has closed, A back
-- west until it opens again.
dofile( "data/scripts/scenario/steer.lua" )

-- The note script marks each frame it shows the note in the run's globals.
local function note_open()
	local marked = tonumber( GlobalsGetValue( "relic_note_frame", "-10" ) ) or -10
	return GameGetFrameNum() - marked <= 1
end

function steer.run()
	steer.wait_for_player()
	steer.wait_until( "the relic's note", 120, note_open )
	-- The frame fades in over a quarter of a second.
	steer.wait( 25 )
	steer.tap( "F2" )
	local x = steer.player_pos()
	steer.log( string.format( "the note opened with the player at %.1f", x ) )
	steer.key_down( "D" )
	steer.wait_until( "the note to close", 180, function() return not note_open() end )
	-- A few more steps, for the frame to fade out.
	steer.wait( 20 )
	steer.key_up( "D" )
	x = steer.player_pos()
	steer.log( string.format( "the note closed, the player at %.1f", x ) )
	steer.wait( 20 )
	steer.key_down( "A" )
	steer.wait_until( "the note to open again", 180, note_open )
	steer.key_up( "A" )
	x = steer.player_pos()
	steer.log( string.format( "the note opened again with the player at %.1f", x ) )
	steer.wait( 20 )
end
