# What `cmake --install` puts where: the programs in bin, the sample data files
# in share/rigdesk (found from the programs as ../share/rigdesk), the manual
# pages in share/man/man1 (cmake/man.cmake), the README in share/doc/rigdesk. Only the three programs; demos, tests and benchmarks stay
# in the build tree.
install(TARGETS rigdesk memfill radiosim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every sample file in data/, so that new ones need no change here.
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rigdesk
  FILES_MATCHING PATTERN "TRXC*" PATTERN "trxc*")

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/man.cmake)
