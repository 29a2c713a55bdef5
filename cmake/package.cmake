# The Debian package, built by CPack from what `cmake --install` installs
# (tools/package runs it from a clean build). Its dependencies are found by
# dpkg-shlibdeps from the programs' libraries, not listed here.
set(RIG_PACKAGE_MAINTAINER "rigdesk maintainers <rigdesk@example.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rigdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the rigdesk authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program for the Yaesu FT-767GX transceiver")
set(CPACK_PACKAGE_DESCRIPTION
"rigdesk controls a Yaesu FT-767GX HF/VHF/UHF transceiver over its CAT
serial port from an 80x25 terminal: frequency and steps, VFOs and memory
channels, mode, split and clarifier, the radio's whole status, and a local
and UTC clock. memfill loads the radio's ten memory channels from a memory
data file. radiosim simulates the radio on a pseudo-terminal, so that both
can be tried without a radio.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_RIG_STRIP ${CMAKE_STRIP})  # for strip_sections.cmake; CPack passes on CPACK_*
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_sections.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RIG_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
