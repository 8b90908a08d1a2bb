-- Symbols that act once. Names that begin with "curse_" are the harmful ones; the world state keeps
-- them in a list of their own.

function sudden_light( x, y )
	GamePrint( "$symbol_sudden_light" )
end

function healing_mist( x, y )
	GamePrint( "$symbol_healing_mist" )
end

function curse_heavy_feet( x, y )
	GamePrint( "$symbol_curse_heavy_feet" )
end

function curse_dim_lantern( x, y )
	GamePrint( "$symbol_curse_dim_lantern" )
end
