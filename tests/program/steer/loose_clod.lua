-- The clod both clod runs make (they load this file): once the player stands, a clod of the hill's
-- ground just west of its feet comes loose, as ground does that a slab or a blast loosens (the game's
-- LooseChunk with a shipped collapse mask): its top on the ground, the east edge of its top where a
-- kick lands, three pixels west of the player's feet. It settles in the gap cut around it and lies
-- there for more than ten seconds. Returns the player's place and the clod's (its mask's top-left).
function loosen_a_clod()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local left = math.floor( x ) - 26
	local hit, _, top = Raytrace( left + 16, y - 40, left + 16, y + 40 )
	if not hit then
		error( "no ground west of the player", 0 )
	end
	local place_y = math.floor( top ) - 1
	LooseChunk( left, place_y, "data/collapse_masks/big/7.png", 20 )
	steer.log( string.format( "a clod loose at %d %d, the player at %.1f %.1f", left, place_y, x, y ) )
	steer.aim_at( x - 40, y - 30 )
	steer.wait( 700 )
	steer.log( "the clod idle" )
	steer.tap( "F2" )
	return x, y, left, place_y
end
