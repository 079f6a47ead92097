# The Windows zip made by CPack: both programs, the README with its pictures and the docs it links
# to, the example COMSPEC for DOSBox, and the licence notices of what is linked into them (the MinGW-w64 runtime and
# winpthreads, GCC's runtime, stb, xxHash, zlib).
install(TARGETS trevalo trevalo-view RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs
        FILES_MATCHING PATTERN "*.png" PATTERN "*.md" PATTERN "*.cmd")
# The manual pages as plain text, the reference for the options, environment and exit statuses
# where there is no man: rendered by groff (Debian's groff-base) with the version filled in.
find_program(GROFF_PROGRAM groff REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(VERSION ${PROJECT_VERSION})
foreach(page trevalo.6 trevalo-view.1)
  string(REGEX REPLACE "\\.[0-9]$" ".txt" text ${page})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${text}
    COMMAND ${GROFF_PROGRAM} -man -rHY=0 -Tutf8 -P-cbou ${CMAKE_BINARY_DIR}/man/${page} > ${text}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    VERBATIM)
  list(APPEND manual_texts ${CMAKE_BINARY_DIR}/man/${text})
endforeach()
add_custom_target(manual_texts ALL DEPENDS ${manual_texts})
install(FILES ${manual_texts} DESTINATION docs)
install(FILES /usr/share/doc/mingw-w64-common/copyright
        DESTINATION licences RENAME mingw-w64-runtime-and-winpthreads.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
        DESTINATION licences RENAME gcc-runtime.txt)
install(FILES /usr/share/doc/libstb-dev/copyright DESTINATION licences RENAME stb.txt)
install(FILES /usr/share/doc/libxxhash-dev/copyright DESTINATION licences RENAME xxhash.txt)
install(FILES /usr/share/doc/libz-mingw-w64/copyright DESTINATION licences RENAME zlib.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME trevalo)
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
