# The layers of src/, as the build holds them. Code includes a header by its
# folder ("link/exchange.h"), so a library that puts the whole of src/ on its
# include path lets anything include anything. Instead each layer's library
# shows its users one folder of the build tree that holds a single link,
# named after its own folder and pointing at it:
#
#   build/layers/rig_link/link -> src/link
#
# A library then finds its own headers and those of the layers it links (each
# brings its own such folder), and no other: an include of "screens/desk.h"
# from src/link does not compile. A link rather than a copy of the headers, so
# that an edit needs no new configure and errors point at the one file.
# tests/layering_test.cpp holds the same rule by reading the #include lines,
# whatever the build files say.

set(RIG_LAYER_DIR ${CMAKE_BINARY_DIR}/layers)

# rig_layer(<target> <folder>): <target> is the library of src/<folder>
# (which may be a folder inside another, "controller/rigctl": the link then
# sits inside a real folder of the first name, so that only the inner folder
# shows).
function(rig_layer target folder)
  set(dir "${RIG_LAYER_DIR}/${target}")
  set(link "${dir}/${folder}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  endif()
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${link}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${dir}")
  else()
    target_include_directories(${target} PUBLIC "${dir}")
  endif()
endfunction()

# Fails the configure when a target under src/ puts the whole of src/ on an
# include path again (the way every library did before the layers), which
# would let an upward include compile.
function(rig_check_layers)
  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB folders LIST_DIRECTORIES true ${src}/*)
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY ${folder} OR NOT EXISTS ${folder}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(dirs ${target} ${property})
        if(NOT dirs)
          continue()
        endif()
        foreach(d IN LISTS dirs)
          string(REGEX REPLACE "/+$" "" d "${d}")
          if(d STREQUAL src)
            message(FATAL_ERROR "${target} puts the whole of src/ on its include path, so any "
              "layer could include any other: use rig_layer(${target} <its folder>) from "
              "cmake/layers.cmake instead")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endfunction()
