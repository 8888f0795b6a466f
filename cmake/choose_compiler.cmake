# Tasks are coroutines, which Debian 12's default compiler gets wrong, so clang is chosen unless one is named.
if(NOT CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
    find_program(CLANG_PROGRAM NAMES clang++-19 clang++)
    if(CLANG_PROGRAM)
        set(CMAKE_CXX_COMPILER ${CLANG_PROGRAM})
    endif()
endif()
