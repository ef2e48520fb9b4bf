# The Linux packages `make package` builds from the installation rules: a
# Debian package and a relocatable .tar.gz, both carrying the suite's
# version (the project version).
set(CPACK_PACKAGE_NAME skintools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "skintools")
set(CPACK_PACKAGE_CONTACT "${SKINTOOLS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "woundmap and twinfold: damaged skin variants and folded PAK archives")
# Lines of at most 80 columns, as Debian's tools read them.
set(CPACK_PACKAGE_DESCRIPTION
    "woundmap lays damage templates over the three images of a character\n\
skin and writes the damaged variants; twinfold rewrites a PAK archive in\n\
place so that identical members share one stored copy.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # dpkg-shlibdeps reads what the programs link: the C and C++ runtimes.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
