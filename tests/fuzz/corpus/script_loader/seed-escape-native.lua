package.loadlib('libc.so.6', 'system')
require('ffi')
