# The layers of docs/architecture.md as the build sees them. Includes are written from the
# root ("host/le_access.h"), so each layer's include path is a folder of the build tree that
# holds one link, to that layer's source folder: a target reaches a layer's headers only by
# linking the layer, and an include of a layer its own does not allow fails to build.
set(ZORVE_LAYER_DIR ${CMAKE_BINARY_DIR}/layers)

# Gives `target` the include path of `layer` with the scope given (PUBLIC, PRIVATE,
# INTERFACE).
function(zorve_layer_include target scope layer)
  set(folder ${ZORVE_LAYER_DIR}/${layer})
  if(NOT IS_SYMLINK ${folder}/${layer})
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${folder}/${layer} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${folder})
endfunction()

# The layers of headers alone, which every other layer may include: the host's interface, the
# package's vocabulary and the resource ids.
foreach(layer host format resources)
  add_library(layer_${layer} INTERFACE)
  zorve_layer_include(layer_${layer} INTERFACE ${layer})
endforeach()

# The tests, the fuzz targets and the benchmark may include every layer.
add_library(layer_everything INTERFACE)
foreach(layer host format resources export import platform cli musicxml)
  zorve_layer_include(layer_everything INTERFACE ${layer})
endforeach()
