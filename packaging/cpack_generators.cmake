# Read by cpack for each generator: the Debian packages are made from their own components (games
# layout, system fonts), the archive from the desktop tree's.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL ${CPACK_RH_DEBIAN_COMPONENTS})
else()
  set(CPACK_COMPONENTS_ALL ${CPACK_RH_DESKTOP_COMPONENTS})
endif()
