# What `cmake --install` puts where: the programs in bin, the sample data files
# in share/rigdesk (found from the programs as ../share/rigdesk), the manual
# pages in share/man/man1 (cmake/man.cmake), the bash completion
# (cmake/completion.cmake), the README, copyright and changelog in
# share/doc/rigdesk. Only the three programs; demos, tests and
# benchmarks stay in the build tree. cmake/package.cmake makes a .deb of it.
install(TARGETS rigdesk memfill radiosim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every sample file in data/, so that new ones need no change here.
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rigdesk
  FILES_MATCHING PATTERN "TRXC*" PATTERN "trxc*")

# The README, and the copyright file and the changelog (gzip -9n) where
# Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(RIG_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/share/doc/rigdesk/changelog.gz)
add_custom_command(OUTPUT ${RIG_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/doc/rigdesk
  COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${RIG_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${RIG_CHANGELOG_GZ})
install(FILES README.md packaging/copyright ${RIG_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/man.cmake)
include(cmake/completion.cmake)
include(cmake/package.cmake)

# Undoing the install of this build tree.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRIG_BUILD_DIR=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)
