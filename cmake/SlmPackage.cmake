# `make package`: a Debian package of the installed files, built by CPack. The runtime
# dependencies come from dpkg-shlibdeps (package dpkg-dev), read off the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shopping-list)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Shopping List Manager developers")
set(CPACK_PACKAGE_CONTACT "${SLM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "keep the household shopping list and print it by store and aisle")
# Lines of the long description stay under 80 characters, as Debian's tools want them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Shopping List Manager keeps one household shopping list: items with quantity,
description, price, amount, store, aisle, notes and a check box for the next
trip. It shows the money to be spent on the checked items and prints them
grouped by store, in store and aisle order. Lists are XML files, and the file
manager opens them with the program.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SLM_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SLM_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SlmPackageStrip.cmake)
include(CPack)
