-- The scripted screen over the game: a dark frame that fades in behind the relic's note while the
-- note is open, and the relic's name above it. The note script marks the frames in which it shows the
-- note ("relic_note_frame" in the run's globals); the frame follows that mark. The host stores the
-- screen's size in script units as "screen_width" and "screen_height".

local FADE_SECONDS = 0.25
local FRAME_ALPHA = 0.8

local width = tonumber( LUI_GetValue( "screen_width" ) ) or 320
local height = tonumber( LUI_GetValue( "screen_height" ) ) or 180

-- Neither sprite has a name, so neither is ever hovered: clicks go on to the note and the world.
local frame = LUI_LoadSprite( "data/ui_gfx/1px_white.png" )
LUI_SpriteSetName( frame, "" )
LUI_SpriteMoveTo( frame, width * 0.33, height * 0.27 )
LUI_SpriteSetScale( frame, width * 0.36, height * 0.23 )
LUI_SpriteSetColor( frame, 0.14, 0.11, 0.08 )
LUI_SpriteSetAlpha( frame, 0 )

local title = LUI_LoadTextSprite( "data/fonts/font_pixel.xml" )
LUI_SpriteSetName( title, "" )
LUI_SpriteSetText( title, "The relic" )
LUI_SpriteMoveTo( title, width * 0.34, height * 0.27 - 8 )
LUI_SpriteSetColor( title, 0.95, 0.8, 0.45 )
LUI_SpriteSetAlpha( title, 0 )

local shown = false

function show_title()
	if shown then
		LUI_TweenSpriteAlphaTo( title, 1, FADE_SECONDS, "Quad::easeOut" )
	end
end

function follow_note()
	local marked = tonumber( GlobalsGetValue( "relic_note_frame", "-10" ) ) or -10
	local open = GameGetFrameNum() - marked <= 1
	if open == shown then
		return
	end
	shown = open
	LUI_TweenClearAll( frame )
	LUI_TweenClearAll( title )
	if open then
		print( "relic note: the frame opens" )
		LUI_TweenSpriteAlphaTo( frame, FRAME_ALPHA, FADE_SECONDS, "Quad::easeOut" )
		LUI_SetTimeOut( FADE_SECONDS, "show_title" )
	else
		LUI_TweenSpriteAlphaTo( frame, 0, FADE_SECONDS, "Quad::easeIn" )
		LUI_SpriteSetAlpha( title, 0 )
	end
end

LUI_SetCallbacks( "OnUpdate", "follow_note" )
