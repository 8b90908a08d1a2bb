-- The shots scenario's projectiles: one line when each one leaves the world.
print("scenario projectile removed")
