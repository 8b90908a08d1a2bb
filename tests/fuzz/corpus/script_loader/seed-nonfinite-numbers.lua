GameScreenshake(1/0)
SetTimeOut(0/0, 'data/t.lua', 'f')
AddFlagPersistent(string.rep('f', 300))
