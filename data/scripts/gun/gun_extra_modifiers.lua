-- Modifiers that entities under the shooter add to every shot of its wands, by name. Each one changes
-- the shot's values before the cards are played.

extra_modifiers = {
    -- A steadier hand: less spread.
    steady_aim = function(shot)
        shot.spread_degrees = shot.spread_degrees - 5
    end,
    -- Faster projectiles.
    swift_shots = function(shot)
        shot.speed_multiplier = shot.speed_multiplier * 1.25
    end,
}
