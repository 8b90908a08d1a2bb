dofile('data/../config.xml')
loadfile('/etc/hostname')
