debug.sethook()
jit.off()
os.exit(3)
