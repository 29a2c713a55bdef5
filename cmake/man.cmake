# The manual pages: man/NAME.1.in with the version and the installed data
# and documentation folders filled in, then compressed (gzip -9n, as Debian packages want them)
# into the build tree's share/man/man1, the place `cmake --install` copies
# them from.
set(RIG_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/rigdesk)
set(RIG_DOCDIR ${CMAKE_INSTALL_FULL_DOCDIR})
# The station the programs were built for, as --station names it.
set(RIG_BUILT_STATION)
foreach(fitted 6m:RIG_MODULE6 2m:RIG_MODULE2 70a:RIG_MODULE70A 70b:RIG_MODULE70B tone:RIG_TONEENC)
  string(REPLACE ":" ";" pair ${fitted})
  list(GET pair 0 word)
  list(GET pair 1 variable)
  if(${variable})
    list(APPEND RIG_BUILT_STATION ${word})
  endif()
endforeach()
list(JOIN RIG_BUILT_STATION "," RIG_BUILT_STATION)
if(NOT RIG_BUILT_STATION)
  set(RIG_BUILT_STATION none)
endif()
set(RIG_MAN_PAGES rigdesk memfill radiosim)
set(RIG_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(compressed)
foreach(page IN LISTS RIG_MAN_PAGES)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${RIG_MAN_DIR}/${page}.1 @ONLY)
  set(gz ${CMAKE_BINARY_DIR}/share/man/man1/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
    COMMAND ${GZIP_PROGRAM} -9n -c ${RIG_MAN_DIR}/${page}.1 > ${gz}
    DEPENDS ${RIG_MAN_DIR}/${page}.1
    COMMENT "Compressing the ${page}(1) manual page")
  list(APPEND compressed ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
