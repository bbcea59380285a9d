# Install rules and the Debian package (scripts/package runs CPack).
#
#   bin/numbrook                          the game through the Java desktop host, as
#                                         scripts/play starts it: a start script (from
#                                         hostapp/numbrook-host.in) that runs the JVM on the
#                                         jar and the library found relative to itself
#   bin/numbrook-native                   the same game without the JVM: the native launcher
#   lib/numbrook/libnumbrook.so           the library, private: the JVM's library path and
#                                         the native launcher's RUNPATH find it
#   share/numbrook/numbrook-host.jar      the desktop host's classes (private, so not in
#                                         share/java)
#   share/numbrook/assets/                the resources (installed by assets/CMakeLists.txt;
#                                         the library finds them relative to its own folder)
#   share/applications/numbrook.desktop   the menu entry
#   share/icons/hicolor/*/apps/           the icon (rendered by assets/CMakeLists.txt)
include(GNUInstallDirs)

set(NB_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/numbrook)
set(NB_INSTALL_JARDIR ${CMAKE_INSTALL_DATADIR}/numbrook)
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
nb_install_relative(NB_JARDIR_FROM_BINDIR ${CMAKE_INSTALL_BINDIR} ${NB_INSTALL_JARDIR})
target_compile_definitions(nb_engine_core PRIVATE
  NB_ASSETS_FROM_BINDIR="${NB_ASSETS_FROM_BINDIR}" NB_ASSETS_FROM_LIBDIR="${NB_ASSETS_FROM_LIBDIR}")

# The Debian architecture names the package and the JVM folder the start script prefers.
set(NB_DEB_ARCH "")
find_program(NB_DPKG dpkg)
if(NB_DPKG)
  execute_process(COMMAND ${NB_DPKG} --print-architecture
                  OUTPUT_VARIABLE NB_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# The Java host's start script from its one template: LIBDIR and JARDIR relative to the
# script's folder, JAVA the java program it prefers to one on PATH.
function(nb_configure_host_script out libdir jardir java)
  set(NB_HOST_LIBDIR ${libdir})
  set(NB_HOST_JARDIR ${jardir})
  set(NB_HOST_JAVA ${java})
  configure_file(${CMAKE_SOURCE_DIR}/hostapp/numbrook-host.in ${out} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endfunction()
set(nb_installed_java "")
if(NB_DEB_ARCH)
  # Debian's own Java 17 (openjdk-17-jre-headless, pulled in by openjdk-17-jre) rather than
  # whatever "java" the alternatives system points at.
  set(nb_installed_java /usr/lib/jvm/java-17-openjdk-${NB_DEB_ARCH}/bin/java)
endif()
nb_configure_host_script(${CMAKE_BINARY_DIR}/install/numbrook ${NB_LIBDIR_FROM_BINDIR}
                         ${NB_JARDIR_FROM_BINDIR} "${nb_installed_java}")

set_target_properties(numbrook_launcher PROPERTIES INSTALL_RPATH "$ORIGIN/${NB_LIBDIR_FROM_BINDIR}")
install(TARGETS numbrook_launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# NOTE: before the start script takes its name. The build tree's launcher is "numbrook";
# install(TARGETS) cannot rename, and only it gives the launcher its install RUNPATH.
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/numbrook\"
                         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/numbrook-native\")")
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/numbrook DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_PROPERTY:nb_hostapp,JAR_FILE> DESTINATION ${NB_INSTALL_JARDIR})
install(TARGETS numbrook LIBRARY DESTINATION ${NB_INSTALL_PRIVATE_LIBDIR})
install(TARGETS numbrook_host_start RUNTIME DESTINATION ${NB_INSTALL_PRIVATE_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NB_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# --- Debian package ---------------------------------------------------------------

# Runtime packages of every library the programs and libnumbrook.so link or open when first
# needed (libcurl4, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0), by their
# Debian names, and the Java runtime of the host: the full one, whose AWT shows the host's
# dialogs (it pulls in openjdk-17-jre-headless, which holds the java program).
set(NB_DEB_DEPENDS
  openjdk-17-jre
  libc6 libstdc++6 libgcc-s1
  libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0
  libpng16-16 libminizip1 zlib1g libcurl4)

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
if(NB_DEB_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${NB_DEB_ARCH})
endif()
list(JOIN NB_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
