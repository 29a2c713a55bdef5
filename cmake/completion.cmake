# Bash completion: completion/rigdesk.bash installed under each program's
# name in bash-completion's folder, as its pkg-config file names it (with our
# data folder in place of its own, so that a /usr/local install stays under
# /usr/local), or in the usual place under our prefix when it is not there.
set(RIG_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  execute_process(
    COMMAND ${PKG_CONFIG_EXECUTABLE} --define-variable=datadir=${CMAKE_INSTALL_FULL_DATADIR}
            --variable=completionsdir bash-completion
    OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND dir)
    # Relative to the prefix where it lies under it, so that packaging moves it along.
    file(RELATIVE_PATH relative ${CMAKE_INSTALL_PREFIX} ${dir})
    if(relative MATCHES "^\\.\\./")
      set(RIG_COMPLETION_DIR ${dir})
    else()
      set(RIG_COMPLETION_DIR ${relative})
    endif()
  endif()
endif()
foreach(program rigdesk memfill radiosim)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/rigdesk.bash DESTINATION ${RIG_COMPLETION_DIR}
    RENAME ${program})
endforeach()
