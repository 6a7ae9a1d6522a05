# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# Qt needs). SLM_WINDOWS_DEPS is the folder holding the cross-built Qt and ICU
# (scripts/build-windows-deps.sh); it is also read from the environment so that CMake's own
# test compilations, which see only the listed variables, get it too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SLM_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${SLM_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLM_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SLM_MINGW}-windres)
# ctest runs the cross-built tests under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

if(NOT SLM_WINDOWS_DEPS AND DEFINED ENV{SLM_WINDOWS_DEPS})
  set(SLM_WINDOWS_DEPS "$ENV{SLM_WINDOWS_DEPS}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SLM_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${SLM_MINGW})
if(SLM_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${SLM_WINDOWS_DEPS}/qt" "${SLM_WINDOWS_DEPS}/icu")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
