# Bash completion: completion/rigdesk.bash.in with the three programs' option
# tables written in by completion_gen (build/share/bash-completion/completions/
# rigdesk), installed under each program's name in bash-completion's folder,
# as its pkg-config file names it (with our data folder in place of its own,
# so that a /usr/local install stays under /usr/local), or in the usual place
# under our prefix when it is not there.
add_executable(completion_gen ${PROJECT_SOURCE_DIR}/completion/completion_gen.cpp)
target_link_libraries(completion_gen PRIVATE rig_controller rig_loader rig_radiosim_options)
# A tool of the build, not one of the programs.
set_target_properties(completion_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(RIG_COMPLETION_SCRIPT ${CMAKE_BINARY_DIR}/share/bash-completion/completions/rigdesk)
add_custom_command(OUTPUT ${RIG_COMPLETION_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/bash-completion/completions
  COMMAND completion_gen ${PROJECT_SOURCE_DIR}/completion/rigdesk.bash.in ${RIG_COMPLETION_SCRIPT}
  DEPENDS completion_gen ${PROJECT_SOURCE_DIR}/completion/rigdesk.bash.in
  COMMENT "Writing the bash completion from the option tables")
add_custom_target(completion ALL DEPENDS ${RIG_COMPLETION_SCRIPT})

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
  install(FILES ${RIG_COMPLETION_SCRIPT} DESTINATION ${RIG_COMPLETION_DIR} RENAME ${program})
endforeach()
