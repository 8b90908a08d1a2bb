-- Over the gold dust: the player, once it stands, walks east (hopping where it is stopped) until gold
-- has come into its wallet and no more has come for a second of walking on.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local wallet = EntityGetFirstComponent( player, "WalletComponent" )
	local last_money = ComponentGetValueInt( wallet, "money" )
	local since_gold = 0
	steer.walk_until( "D", "a second's walk past the last gold taken", 900, function()
		local money = ComponentGetValueInt( wallet, "money" )
		if money ~= last_money then
			last_money = money
			since_gold = 0
		elseif money > 0 then
			since_gold = since_gold + 1
		end
		return since_gold >= 60
	end )
	steer.log( string.format( "%d gold taken, at x %.1f", last_money, steer.player_pos() ) )
	steer.wait( 10 )
end
