-- The relic laid down on its pedestal: the last light is home and the run is won. Run once, by the
-- relic, when its holder presses the interact key beside the pedestal: the relic leaves the hand and
-- rests, glowing, in the pedestal's socket, which flares.

local relic = GetUpdatedEntityID()
local x, y = EntityGetTransform( relic )
local pedestal = EntityGetClosestWithTag( x, y, "ending_relic_spot_underground" )
if pedestal == 0 then
	pedestal = EntityGetClosestWithTag( x, y, "ending_relic_spot_mountain" )
end
if pedestal ~= 0 then
	x, y = EntityGetTransform( pedestal )
end
EntityLoad( "data/entities/props/relic_laid.xml", x, y - 9 )
-- The socket flares: a burst of yellow sparks streaks out of it.
GameCreateParticle( "spark_yellow", x, y - 9, 24, 60, 60, true )
EntityKill( relic )
GamePrintImportant( "$log_relic_home", "$log_relic_home_desc" )
GameAddFlagRun( "ending_relic_home" )
GameScreenshake( 30 )
GameOnCompleted()
print( "relic: laid down at " .. math.floor( x ) .. ", " .. math.floor( y ) )
