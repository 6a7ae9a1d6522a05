# Compiler warnings for every target of ours; errors when SLM_WERROR is on (make test).
function(slm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                         -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                         -Woverloaded-virtual -Wno-unused-parameter)
  if(SLM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The environment every test runs in: the offscreen platform and a neutral locale. A
# cross-built Windows test runs under Wine (the toolchain's emulator), which passes on only
# the variables named with a WINE prefix to Qt, and Qt's messages only when asked.
set(SLM_TEST_ENV QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=)
if(WIN32)
  list(APPEND SLM_TEST_ENV WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1)
  # The offscreen platform on Windows reads the fonts of one folder, not the system's, and
  # takes the first family for a family it lacks: the folder holds the two the Linux tests
  # meet through fontconfig (fonts-dejavu-core), DejaVu Sans first, as the sans-serif font.
  file(GLOB slm_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                      /usr/share/fonts/truetype/dejavu/DejaVuSans-*.ttf
                      /usr/share/fonts/truetype/dejavu/DejaVuSansMono*.ttf)
  file(COPY ${slm_fonts} DESTINATION ${CMAKE_BINARY_DIR}/test-fonts)
  list(APPEND SLM_TEST_ENV WINEQT_QPA_FONTDIR=Z:${CMAKE_BINARY_DIR}/test-fonts)
endif()

# slm_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# Builds one test program and registers it with CTest. Every test runs under the
# offscreen platform in a fresh temporary working directory of its own.
function(slm_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  slm_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(WIN32)
    # Qt's folders for the test programs: its plugins where it was built, and its own
    # translations, the same files on every system, from the build machine's Qt.
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/qt.conf CONTENT
         "[Paths]\nPrefix = Z:${SLM_WINDOWS_DEPS}/qt\nTranslations = Z:/usr/share/qt6/translations\n")
  endif()
  set(workdir ${CMAKE_BINARY_DIR}/testdirs/${T_NAME})
  add_test(NAME ${T_NAME}
           COMMAND ${CMAKE_COMMAND} -E env ${SLM_TEST_ENV}
                   ${CMAKE_SOURCE_DIR}/scripts/run-in-fresh-dir.sh ${workdir}
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${SLM_TEST_ENV}")
endfunction()

# slm_add_test_variant(NAME <name> OF <test> ENV <VAR=value...>)
# Runs the program of test <test> once more, under its own name and working directory,
# with more environment (for instance QT_SCALE_FACTOR=2).
function(slm_add_test_variant)
  cmake_parse_arguments(T "" "NAME;OF" "ENV" ${ARGN})
  set(workdir ${CMAKE_BINARY_DIR}/testdirs/${T_NAME})
  set(env ${SLM_TEST_ENV} ${T_ENV})
  set(program $<TARGET_FILE:${T_OF}>)
  if(WIN32)
    foreach(var IN LISTS T_ENV)
      # A file for the platform plugin as Windows names it: with backslashes, from the root
      # of the current drive (Z:, the build machine's), since a drive's colon would split
      # the plugin's arguments.
      if(var MATCHES "^(.*configfile=)(.*)$")
        string(REPLACE "/" "\\" path "${CMAKE_MATCH_2}")
        set(var "${CMAKE_MATCH_1}${path}")
      endif()
      list(APPEND env WINE${var})
    endforeach()
    # A copy of the program under the variant's name: Windows keeps the recent lists in the
    # registry under the program's name, which would otherwise be one for both runs.
    set(program ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.exe)
    add_custom_command(TARGET ${T_OF} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${T_OF}> ${program})
  endif()
  add_test(NAME ${T_NAME}
           COMMAND ${CMAKE_COMMAND} -E env ${env}
                   ${CMAKE_SOURCE_DIR}/scripts/run-in-fresh-dir.sh ${workdir}
                   ${CMAKE_CROSSCOMPILING_EMULATOR} ${program})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()
