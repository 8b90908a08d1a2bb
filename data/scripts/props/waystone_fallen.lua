-- A waystone dug out from beneath: it crumbles away, and the game log says so.

function material_area_checker_failed( x, y )
	local stone = GetUpdatedEntityID()
	GamePrint( "$log_waystone_fallen" )
	EntityKill( stone )
end
