# The program's translations: translations/shopping-list_<lang>.ts, compiled to .qm by
# lrelease and embedded in the GUI library under :/i18n, so that a build runs translated
# from where it stands, installed or not, and the package holds one file less to go astray.
# `cmake --build build --target update_translations` runs lupdate over every source file of
# the libraries below and adds new texts to the .ts files.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(SLM_LANGUAGES de fr)
set(SLM_TS_FILES)
foreach(lang IN LISTS SLM_LANGUAGES)
  list(APPEND SLM_TS_FILES ${PROJECT_SOURCE_DIR}/translations/shopping-list_${lang}.ts)
endforeach()

# The sources of the libraries that hold user-visible text, as absolute paths.
set(SLM_TRANSLATED_SOURCES)
foreach(target slm_gui slm_platform slm_fileaccess slm_rows slm_listformat slm_document slm_commandline)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|h)$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
      list(APPEND SLM_TRANSLATED_SOURCES ${source})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES SLM_TRANSLATED_SOURCES)

qt_add_translations(slm_gui
  TS_FILES ${SLM_TS_FILES}
  SOURCES ${SLM_TRANSLATED_SOURCES}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
  LUPDATE_OPTIONS -no-obsolete -locations none
  RESOURCE_PREFIX /i18n)

# The same sources for the test that checks the .ts files against them.
list(JOIN SLM_TRANSLATED_SOURCES "\n" sources_lines)
file(WRITE ${CMAKE_BINARY_DIR}/translated-sources.lst "${sources_lines}\n")
