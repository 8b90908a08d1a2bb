-- A thunderstorm over the hills, run every 20 frames by its script component. Lightning strikes only
-- into the stretch of hills under the storm (220 pixels to either side of it) and only into the part
-- of it that the view shows, so a player sees every strike come down from the top of the view; while
-- the view is down in the ground the storm stays quiet. One run in six strikes: nine strikes in ten
-- are bolts, one in three of them forked, and the tenth is a red ray. A fork's branches spread far to
-- the side, so a forked strike near either end of the stretch comes down as a single bolt: its
-- branches would otherwise strike beyond the stretch, into the outpost west of it.

local SPAN = 220
-- Strikes keep this far inside the view's left and right edges.
local MARGIN = 24
-- The view's centre lies no deeper than this below the storm while it strikes.
local DEPTH = 420
-- How far a fork's branch can reach to the side: up to 256 cells at up to 0.7 radians from straight
-- down.
local FORK_REACH = 165

local storm = GetUpdatedEntityID()
local sx, sy = EntityGetTransform( storm )
local cx, cy = GameGetCameraPos()
if cy > sy + DEPTH then
	return
end
local half = ( tonumber( MagicNumbersGetValue( "VIRTUAL_RESOLUTION_X" ) ) or 427 ) * 0.5
local left = math.floor( math.max( sx - SPAN, cx - half + MARGIN ) )
local right = math.floor( math.min( sx + SPAN, cx + half - MARGIN ) )
if left >= right then
	return
end
SetRandomSeed( sx + GameGetFrameNum(), sy )
if Random( 1, 6 ) ~= 1 then
	return
end
local x = Random( left, right )
local roll = Random( 1, 30 )
local kind = "bolt"
if roll <= 3 then
	kind = "death_ray"
elseif roll <= 12 and math.abs( x - sx ) <= SPAN - FORK_REACH then
	kind = "branched"
end
GameStrikeLightningFromSky( storm, x, kind )
