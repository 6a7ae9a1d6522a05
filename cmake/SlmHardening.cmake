# The distribution's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on: fortified library calls, stack protection, format checks, and relocations
# made read-only and bound at start. Used by every optimised build, so the package is
# made from the same binary the tests ran. The build type keeps its own optimisation and
# debug information (dpkg-buildflags' -O2, -g and path mapping are left out).
option(SLM_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(SLM_DPKG_BUILDFLAGS dpkg-buildflags)

if(SLM_HARDENING AND SLM_DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${SLM_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-O[0-9sgz]*|-g[0-9]*|-f(file|debug|macro)-prefix-map=.*)$")
    list(JOIN flags " " flags)
    set(SLM_HARDENING_${kind} "${flags}")
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${SLM_HARDENING_CPPFLAGS} ${SLM_HARDENING_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${SLM_HARDENING_LDFLAGS}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${SLM_HARDENING_LDFLAGS}")
  message(STATUS "Hardening flags: ${SLM_HARDENING_CPPFLAGS} ${SLM_HARDENING_CXXFLAGS} ${SLM_HARDENING_LDFLAGS}")
endif()
