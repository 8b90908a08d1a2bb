-- The relic's note. Run every frame by the relic's script component: while the relic lies loose and a
-- player stands within reach of it, a note in the middle of the screen tells what is carved on it, until
-- the player closes it; walking away and back opens it again. A carried relic shows no note. The
-- scripted screen (data/scripts/ui/relic_note_frame.lua) frames the note while it shows.

local REACH = 40

local function player_near( relic )
	local x, y = EntityGetTransform( relic )
	local player = EntityGetClosestWithTag( x, y, "player_unit" )
	if player == 0 then
		return false
	end
	local px, py = EntityGetTransform( player )
	return ( px - x ) * ( px - x ) + ( py - y ) * ( py - y ) < REACH * REACH
end

local relic = GetUpdatedEntityID()
if note_gui == nil then
	note_gui = GuiCreate()
end

if EntityGetParent( relic ) ~= 0 or not player_near( relic ) then
	note_closed = false
	return
end

GuiStartFrame( note_gui )
if not note_closed then
	-- The scripted screen draws its frame behind the note in the frames so marked.
	GlobalsSetValue( "relic_note_frame", tostring( GameGetFrameNum() ) )
	GuiLayoutBeginVertical( note_gui, 35, 30 )
	GuiText( note_gui, 0, 0, "The relic is cold to the touch." )
	GuiLayoutAddVerticalSpacing( note_gui )
	GuiText( note_gui, 0, 0, "Carved along its rim:" )
	GuiText( note_gui, 0, 0, "\"Who walks the deep ground by night" )
	GuiText( note_gui, 0, 0, "  carries the last light home.\"" )
	GuiLayoutAddVerticalSpacing( note_gui )
	if GuiButton( note_gui, 0, 10, "[ Close ]", 1 ) then
		note_closed = true
	end
	GuiLayoutEnd( note_gui )
end
