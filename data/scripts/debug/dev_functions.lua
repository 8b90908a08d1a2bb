-- The developer's function menu (F7 in debug mode) lists the functions of this file and calls the one
-- clicked, each time in a fresh script state that runs this whole file first. Keep them small: they are
-- shortcuts for trying things in the running game.

function say_hello()
    GamePrint("Developer functions: hello from dev_functions.lua")
end

function shake_the_camera()
    GamePrintImportant("Screen shake", "a developer function shook the camera")
    GameScreenshake(40)
end

function drop_a_crate_at_the_player()
    local players = EntityGetWithTag("player_unit")
    if players[1] == nil then
        GamePrint("Developer functions: no player to drop a crate on")
        return
    end
    local x, y = EntityGetTransform(players[1])
    EntityLoad("data/entities/props/crate.xml", x, y - 40)
    GamePrint("Developer functions: a crate above the player")
end

function mark_the_mouse()
    local x, y = DEBUG_GetMouseWorld()
    DEBUG_MARK(x, y, "marked here")
    local text = "Developer functions: marked " .. math.floor(x) .. ", " .. math.floor(y)
    GamePrint(text)
    print(text)
end
