# TOLVEK_SANITIZERS: the checks every target is built with, as a list for -fsanitize= ("address;undefined"
# for `make sanitize`, "thread" for `make tsan`); empty in the normal build.
set(TOLVEK_SANITIZERS "" CACHE STRING "Sanitizers for every target (address;undefined or thread)")
if(TOLVEK_SANITIZERS)
    list(JOIN TOLVEK_SANITIZERS "," tolvek_sanitizer_list)
    # A finding stops the program, so the test that met it fails.
    add_compile_options(-fsanitize=${tolvek_sanitizer_list} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${tolvek_sanitizer_list})
endif()

# A game run under the sanitizers plays its frames several times slower (ThreadSanitizer most), so the
# scenario runs' hang guards stretch by this factor; the normal build keeps them as written.
set(TOLVEK_RUN_TIME_SCALE 1)
if("thread" IN_LIST TOLVEK_SANITIZERS)
    set(TOLVEK_RUN_TIME_SCALE 8)
elseif(TOLVEK_SANITIZERS)
    set(TOLVEK_RUN_TIME_SCALE 3)
endif()
