-- The armed creatures' runs: the wand hunter's run stands still and keeps a picture once the hunter's
-- first bolt has hurt the player (the wand then in its hand); the sentry's run walks east to stand under
-- the gantry by the sentry and keeps a picture once the sentry's laser sight is painted. Each then waits
-- for more shots. The hills name the creature; the script finds whichever one is there.
dofile( "data/scripts/scenario/steer.lua" )

local function hurt( player, full )
	local hp = steer.health( player )
	return hp ~= nil and hp < full
end

function steer.run()
	local player = steer.wait_for_player()
	local full = steer.health( player )
	local x, y = steer.player_pos()
	local hunter = steer.nearest_named( "enemy", "wand_hunter", x, y )
	local sentry = steer.nearest_named( "enemy", "sentry", x, y )
	if sentry ~= nil then
		-- Past the yard's three dummies (the last at x 286), which take the bolts aimed past them.
		steer.walk_to( 320, 3, 400 )
		local sight = EntityGetFirstComponent( sentry, "SpriteComponent", "laser_sight" )
		steer.wait_until( "the sentry's laser sight", 600, function()
			return ComponentGetValueBool( sight, "visible" )
		end )
		steer.log( "the sentry paints the player" )
		steer.tap( "F2" )
	elseif hunter ~= nil then
		local hx, hy = EntityGetTransform( hunter )
		steer.log( string.format( "the wand hunter at %.1f %.1f, the player at %.1f %.1f", hx, hy, x, y ) )
		steer.wait_until( "the wand hunter's first hit", 900, function()
			return hurt( player, full )
		end )
		steer.log( "the wand hunter's bolt hit" )
		steer.tap( "F2" )
	else
		error( "no armed creature in the world", 0 )
	end
	steer.wait_until( "a shot that hurts the player", 900, function()
		return hurt( player, full )
	end )
	-- More shots: the run counts them.
	steer.wait( 300 )
end
