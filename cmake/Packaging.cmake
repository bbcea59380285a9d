# Install rules and the Debian package (scripts/package runs CPack).
#
#   bin/numbrook                          the program
#   lib/numbrook/libnumbrook.so           the library, private: the program's RUNPATH finds it
#   share/numbrook/assets/                the resources (installed by assets/CMakeLists.txt)
#   share/applications/numbrook.desktop   the menu entry
#   share/icons/hicolor/*/apps/           the icon (rendered by assets/CMakeLists.txt)
include(GNUInstallDirs)

set(NB_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/numbrook)
set(NB_INSTALL_ASSETDIR ${CMAKE_INSTALL_DATADIR}/numbrook/assets)
set(NB_DESKTOP_ID numbrook)

# The installed program and library find the resources relative to their own folder, so the
# tree works under any prefix (and unpacked anywhere) without an environment variable.
function(nb_install_relative var from to)
  foreach(dir from to)
    if(IS_ABSOLUTE ${${dir}})
      set(${dir}_full ${${dir}})
    else()
      set(${dir}_full ${CMAKE_INSTALL_PREFIX}/${${dir}})
    endif()
  endforeach()
  file(RELATIVE_PATH rel ${from_full} ${to_full})
  set(${var} ${rel} PARENT_SCOPE)
endfunction()
nb_install_relative(NB_ASSETS_FROM_BINDIR ${CMAKE_INSTALL_BINDIR} ${NB_INSTALL_ASSETDIR})
nb_install_relative(NB_ASSETS_FROM_LIBDIR ${NB_INSTALL_PRIVATE_LIBDIR} ${NB_INSTALL_ASSETDIR})
nb_install_relative(NB_LIBDIR_FROM_BINDIR ${CMAKE_INSTALL_BINDIR} ${NB_INSTALL_PRIVATE_LIBDIR})
target_compile_definitions(nb_engine_core PRIVATE
  NB_ASSETS_FROM_BINDIR="${NB_ASSETS_FROM_BINDIR}" NB_ASSETS_FROM_LIBDIR="${NB_ASSETS_FROM_LIBDIR}")

set_target_properties(numbrook_launcher PROPERTIES INSTALL_RPATH "$ORIGIN/${NB_LIBDIR_FROM_BINDIR}")
install(TARGETS numbrook_launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS numbrook LIBRARY DESTINATION ${NB_INSTALL_PRIVATE_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NB_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# --- Debian package ---------------------------------------------------------------

# Runtime packages of every library the program and libnumbrook.so link, by their Debian
# names. The Java host adds its runtime here: openjdk-17-jre-headless.
set(NB_DEB_DEPENDS
  libc6 libstdc++6 libgcc-s1
  libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0
  libminizip1 zlib1g libbsd0 libcurl4)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numbrook)
set(CPACK_PACKAGE_VENDOR "Numbrook developers")
set(CPACK_PACKAGE_CONTACT "Numbrook developers <numbrook@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-number puzzle")
set(CPACK_PACKAGE_DESCRIPTION [[
A 4 x 4 board of numbered tiles: a swipe slides them, a 1 and a 2 make 3,
and equal tiles of 3 or more double. The next tile slides in from the edge
the tiles moved away from.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
list(JOIN NB_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
