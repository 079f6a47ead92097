# The Windows zip made by CPack: both programs, the README with its pictures and the docs it links
# to, the example COMSPEC for DOSBox, and the licence notices of what is linked into them (the MinGW-w64 runtime and
# winpthreads, GCC's runtime, stb, xxHash, zlib).
install(TARGETS trevalo trevalo-view RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs
        FILES_MATCHING PATTERN "*.png" PATTERN "*.md" PATTERN "*.cmd")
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
