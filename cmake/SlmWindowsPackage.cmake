# `make windows`: the Windows installer build-windows/shopping-list-<version>-setup.exe (NSIS)
# and the portable zip build-windows/shopping-list-<version>-portable.zip, both made from one
# program folder (scripts/stage-windows-program.sh): the program, the DLLs it imports, the Qt
# plugins it loads, Qt's own translations and qt.conf. `make test-windows` checks the
# installer under Wine (scripts/check-windows-installer.sh).
find_program(SLM_MAKENSIS makensis REQUIRED)
find_program(SLM_ZIP zip REQUIRED)
find_program(SLM_BASH bash REQUIRED)

set(SLM_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(SLM_WINDOWS_STAGE "${SLM_WINDOWS_PACKAGE_DIR}/${SLM_WINDOWS_PRODUCT}")
set(SLM_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/shopping-list-${PROJECT_VERSION}-setup.exe)
set(SLM_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/shopping-list-${PROJECT_VERSION}-portable.zip)
# Qt's translations are the same files on every system: the host's serve.
set(SLM_QT_TRANSLATIONS /usr/share/qt6/translations)
string(SUBSTRING "${SLM_RELEASE_DATE}" 0 4 SLM_COPYRIGHT_YEARS)

# The size Apps & Features shows is known only once the folder is put together, so the
# installer's script is written then, from its template.
set(SLM_WINDOWS_SIZE_KB @SLM_WINDOWS_SIZE_KB@)
configure_file(${PROJECT_SOURCE_DIR}/desktop/windows/installer.nsi.in ${SLM_WINDOWS_PACKAGE_DIR}/installer.nsi.in @ONLY)
file(WRITE ${SLM_WINDOWS_PACKAGE_DIR}/write-installer-script.cmake
     "file(READ \"${SLM_WINDOWS_PACKAGE_DIR}/size.txt\" SLM_WINDOWS_SIZE_KB)\n"
     "string(STRIP \"\${SLM_WINDOWS_SIZE_KB}\" SLM_WINDOWS_SIZE_KB)\n"
     "configure_file(\"${SLM_WINDOWS_PACKAGE_DIR}/installer.nsi.in\"\n"
     "               \"${SLM_WINDOWS_PACKAGE_DIR}/installer.nsi\" @ONLY)\n")

set(stage_script ${PROJECT_SOURCE_DIR}/scripts/stage-windows-program.sh)
add_custom_command(
  OUTPUT ${SLM_WINDOWS_SETUP} ${SLM_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=${CMAKE_OBJDUMP} STRIP=${CMAKE_STRIP}
          ${SLM_BASH} ${stage_script} ${SLM_WINDOWS_STAGE} $<TARGET_FILE:shopping-list> ${SLM_WINDOWS_DEPS}/qt
          ${SLM_WINDOWS_DEPS}/icu ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR}/desktop/windows/qt.conf
          ${SLM_QT_TRANSLATIONS} ${SLM_LANGUAGES}
  COMMAND ${CMAKE_COMMAND} -P ${SLM_WINDOWS_PACKAGE_DIR}/write-installer-script.cmake
  COMMAND ${SLM_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${SLM_WINDOWS_PACKAGE_DIR}/installer.nsi
  COMMAND ${CMAKE_COMMAND} -E rm -f ${SLM_WINDOWS_ZIP}
  COMMAND ${SLM_ZIP} -q -r -X ${SLM_WINDOWS_ZIP} ${SLM_WINDOWS_PRODUCT}
  WORKING_DIRECTORY ${SLM_WINDOWS_PACKAGE_DIR}
  DEPENDS shopping-list ${stage_script} ${PROJECT_SOURCE_DIR}/desktop/windows/qt.conf
          ${SLM_WINDOWS_PACKAGE_DIR}/installer.nsi.in ${SLM_WINDOWS_ICON}
  COMMENT "Making the Windows installer and the portable zip"
  VERBATIM)
add_custom_target(windows-package DEPENDS ${SLM_WINDOWS_SETUP} ${SLM_WINDOWS_ZIP})

# The installer's check: the package is made first, by a test of its own.
if(SLM_BUILD_TESTS)
  add_test(NAME windows_package COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target windows-package)
  set_tests_properties(windows_package PROPERTIES FIXTURES_SETUP windows_package TIMEOUT 900)
  add_test(NAME windows_installer
           COMMAND ${SLM_BASH} ${PROJECT_SOURCE_DIR}/scripts/check-windows-installer.sh ${SLM_WINDOWS_SETUP}
                   ${SLM_WINDOWS_STAGE} ${PROJECT_SOURCE_DIR}/tests/data ${CMAKE_BINARY_DIR}/installer-check)
  set_tests_properties(windows_installer PROPERTIES FIXTURES_REQUIRED windows_package TIMEOUT 900)
endif()
