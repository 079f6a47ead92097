# Read by cpack before it builds the .deb: the package's dependencies, worked out by
# dpkg-shlibdeps from the two programs. CPack's own way runs `file` on every file of the package
# (the demo campaign has hundreds), which took twenty seconds; the programs are the only binaries.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TREVALO_SHLIBDEPS dpkg-shlibdeps)
  if(NOT TREVALO_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev to build the package")
  endif()
  foreach(program IN LISTS CPACK_TREVALO_PROGRAMS)
    if(NOT EXISTS "${program}")
      message(FATAL_ERROR "${program} is not built yet: build the project before running cpack")
    endif()
  endforeach()
  # dpkg-shlibdeps wants to stand in a source package: a debian/control of one binary package.
  set(work "${CPACK_PACKAGE_DIRECTORY}/_shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control"
    "Source: ${CPACK_PACKAGE_NAME}\n\nPackage: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
  execute_process(COMMAND ${TREVALO_SHLIBDEPS} -O ${CPACK_TREVALO_PROGRAMS}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE substitutions
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" found "${substitutions}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
  file(REMOVE_RECURSE "${work}")
endif()
