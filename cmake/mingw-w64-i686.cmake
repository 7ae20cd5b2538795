# Cross build for 32-bit Windows with Debian's mingw-w64 for i686. The compilers of the POSIX
# thread model are used, so that the whole C++ library (std::thread, std::mutex) is there;
# its runtime (libgcc, libstdc++, libwinpthread) is linked statically into every binary.
# Used by scripts/build-windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZORVE_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "prefix of the mingw-w64 tools")

set(CMAKE_C_COMPILER ${ZORVE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORVE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORVE_MINGW_PREFIX}-windres)
set(CMAKE_AR ${ZORVE_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZORVE_MINGW_PREFIX}-ranlib CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${ZORVE_MINGW_PREFIX}-dlltool CACHE FILEPATH "")

# Libraries and headers for the target come from the toolchain and from folders the build
# names itself (Xerces-C++ built for the target); programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
