# `cmake --build build --target uninstall` (RIG_BUILD_DIR: that build folder):
# removes what the last `cmake --install` of this build tree installed
# (install_manifest.txt), then the folders of our own (share/rigdesk,
# share/doc/rigdesk) when they are left empty. Folders shared with other
# programs (bin, share/man/man1) stay.
set(manifest "${RIG_BUILD_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "nothing to uninstall: ${manifest} is missing (run cmake --install first)")
endif()
file(STRINGS "${manifest}" files)
set(our_dirs)
foreach(f IN LISTS files)
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
    if(EXISTS "${f}")
      message(FATAL_ERROR "cannot remove ${f}")
    endif()
  endif()
  # share/rigdesk and share/doc/rigdesk are ours alone.
  get_filename_component(dir "${f}" DIRECTORY)
  get_filename_component(name "${dir}" NAME)
  if(name STREQUAL "rigdesk")
    list(APPEND our_dirs "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES our_dirs)
# rmdir removes a folder only when it is empty: a file of someone else's
# keeps it.
foreach(dir IN LISTS our_dirs)
  if(IS_DIRECTORY "${dir}")
    execute_process(COMMAND rmdir "${dir}" RESULT_VARIABLE kept ERROR_QUIET)
    if(NOT kept)
      message(STATUS "Removing ${dir}")
    endif()
  endif()
endforeach()
