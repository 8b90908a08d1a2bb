-- At the shop: the player, set down on its floor beside the wand for sale, presses E once it stands.
-- With the price in its wallet it presses again until the wand is carried; short of it, three presses
-- a third of a second apart must leave the wand on its place and the wallet as it was.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local wand = nil
	for _, id in ipairs( steer.all_looking( "item", "wand_homing.png", px, py ) ) do
		if EntityGetFirstComponent( id, "ItemCostComponent" ) ~= nil then
			wand = id
			break
		end
	end
	if wand == nil then
		error( "no wand for sale in the world", 0 )
	end
	local price = ComponentGetValueInt( EntityGetFirstComponent( wand, "ItemCostComponent" ), "cost" )
	local wallet = EntityGetFirstComponent( player, "WalletComponent" )
	local money = ComponentGetValueInt( wallet, "money" )
	local wx, wy = EntityGetTransform( wand )
	steer.log( string.format( "the wand for %d gold at %.1f %.1f, the player with %d at %.1f %.1f", price, wx, wy,
		money, px, py ) )
	if money >= price then
		for press = 1, 10 do
			steer.tap( "E" )
			for wait = 1, 20 do
				if steer.carried( wand ) then
					steer.log( string.format( "bought with press %d, %d gold left", press,
						ComponentGetValueInt( wallet, "money" ) ) )
					steer.wait( 10 )
					return
				end
				steer.frame()
			end
		end
		error( "ten presses of E bought nothing", 0 )
	end
	for press = 1, 3 do
		steer.tap( "E" )
		steer.wait( 20 )
		if steer.carried( wand ) or ComponentGetValueInt( wallet, "money" ) ~= money then
			error( "the wand was taken without the gold for it", 0 )
		end
	end
	steer.log( "three presses bought nothing" )
end
