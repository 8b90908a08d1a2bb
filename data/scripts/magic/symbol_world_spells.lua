-- Symbols a run can write into the world. Each function is one symbol; the world state lists them by
-- name, and the symbol props call them when their pattern is drawn.

function tutorial( x, y )
	GamePrint( "$symbol_tutorial" )
end

function rain_of_sparks( x, y )
	GamePrint( "$symbol_rain_of_sparks" )
end

function still_waters( x, y )
	GamePrint( "$symbol_still_waters" )
end

function warm_ground( x, y )
	GamePrint( "$symbol_warm_ground" )
end

function falling_stones( x, y )
	GamePrint( "$symbol_falling_stones" )
end

function golden_hour( x, y )
	GamePrint( "$symbol_golden_hour" )
end

function night_wind( x, y )
	GamePrint( "$symbol_night_wind" )
end
