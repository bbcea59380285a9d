# The Java host's class-data archive, made at build time (cmake -P):
#   -DJAVA=java -DJAR=numbrook-host.jar -DLIBDIR=<folder of libnumbrook.so> -DASSETS=<assets>
#   -DWORK=<scratch folder> -DOUT=numbrook-host.jsa
# A headless run of the host, started as the start script starts it (hostapp/numbrook-host.in),
# archives the classes it loaded when it exits; it ends through the JVM's exit, which writes
# the archive (the host otherwise ends its process at once). Any failure leaves no archive, and the start
# script then uses the JVM's own.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(REMOVE ${OUT})
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{NB_ASSET_DIR} ${ASSETS})
set(ENV{NUMBROOK_DATA_DIR} ${WORK}/data)
# NOTE: the archive holds the class path as written and serves only that very string, so the
# jar is named /proc/self/fd/3 (opened on descriptor 3), as the start script names it.
execute_process(
  COMMAND sh -c "exec 3<\"$1\" && shift && exec \"$@\"" sh ${JAR}
          ${JAVA} -Xshare:auto -XX:ArchiveClassesAtExit=${OUT} -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -XX:-UsePerfData
          -Djava.library.path=${LIBDIR}
          -Dnumbrook.exitThroughJvm=true -cp /proc/self/fd/3 com.brellix.corvane.desktop.Launcher
          --headless --frames 60 --size 360x640
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  file(REMOVE ${OUT})
  message(WARNING "no class-data archive for the Java host (${rc}): ${err}")
endif()
