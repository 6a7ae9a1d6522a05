# `make windows`: the Windows installer and the portable zip, made from the installed
# program with its Qt libraries and plugins.
add_custom_target(windows-package
  COMMAND ${CMAKE_COMMAND} -E echo "windows-package: not made yet"
  COMMAND ${CMAKE_COMMAND} -E false)
