# Run by CPack on the staged files, after its own stripping and before packing: takes the
# compiler's version strings (.comment) out of the program, as Debian's own package
# tools do, so that the package carries nothing the program does not need.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_SLM_OBJCOPY}" --remove-section=.comment "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
