# The cross build for 32-bit Windows (cmake/mingw-w64-i686.cmake): where its dependencies
# come from, how its binaries link, and the host services' module definition files.
set(ZORVE_XERCES_DIR "" CACHE PATH "install folder of Xerces-C++ built for the target")
set(ZORVE_HOST_MODULE "zorvehost.dll" CACHE STRING
    "module the plug-ins import the host services from (a real host's own in its place)")
option(ZORVE_BENCH "" OFF)
enable_language(RC)

# The operating-system facilities each plug-in carries on Windows (on Linux the stand-in
# host provides them).
file(GLOB ZORVE_PLUGIN_FACILITIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/win32/*.cpp)

# libgcc, libstdc++ and winpthread go into every binary: a plug-in imports only from the
# host module and Windows' own libraries.
add_link_options(-static)
find_package(Threads REQUIRED)
find_package(XercesC REQUIRED CONFIG PATHS ${ZORVE_XERCES_DIR}/cmake NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)

# Header-only libraries of the build machine, each by its own folder, searched after the
# toolchain's headers so that nothing else of the build machine can stand in for them.
set(ZORVE_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${ZORVE_HEADER_ONLY_DIR})
foreach(folder nlohmann CLI)
  file(CREATE_LINK /usr/include/${folder} ${ZORVE_HEADER_ONLY_DIR}/${folder} SYMBOLIC)
endforeach()
foreach(target nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "-idirafter;${ZORVE_HEADER_ONLY_DIR}")
endforeach()

# GoogleTest built for the target from the sources the build machine ships.
if(ZORVE_TESTS)
  set(ZORVE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZORVE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# The host services' module definition file, made from host/host_ordinals.h: one line per
# service, its __stdcall name at its ordinal, exported by ordinal only.
function(zorve_host_services_def output library)
  file(READ ${CMAKE_SOURCE_DIR}/host/host_ordinals.h table)
  string(REGEX MATCHALL "X\\(Host[A-Za-z]+, [0-9]+, [0-9]+\\)" rows "${table}")
  set(text "; Made from host/host_ordinals.h.\n")
  if(library)
    string(APPEND text "LIBRARY \"${library}\"\n")
  endif()
  string(APPEND text "EXPORTS\n")
  foreach(row ${rows})
    string(REGEX MATCH "X\\((Host[A-Za-z]+), ([0-9]+), ([0-9]+)\\)" unused "${row}")
    string(APPEND text "    ${CMAKE_MATCH_1}@${CMAKE_MATCH_3} @${CMAKE_MATCH_2} NONAME\n")
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
