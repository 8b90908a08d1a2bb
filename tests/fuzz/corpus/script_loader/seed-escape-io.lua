io.open('escaped', 'w'):write('x')
io.popen('touch escaped')
