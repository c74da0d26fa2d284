# The folders of src/ as layers the build enforces.
#
# veskaro_layer(<name> [FOLDER <folder>] [FILES <base name>...] [EXCLUDE <base name>...] DEPENDS <target>...)
#   Makes the static library veskaro_<name> of the folder src/<folder> (the name by default): every .cpp and .h in
#   it, or only the FILES given, less those EXCLUDEd. A layer links only what it names, and may name only layers
#   declared before it, so the layers form no cycle. A folder may include its own headers and those of the layers
#   its library links, and nothing else; the include check below holds it to that.
#
# veskaro_finish_layers()
#   After the last layer: the umbrella veskaro_core that links every layer, and the include check, which runs
#   before any layer builds and fails the build on an include that runs upward.

set(VESKARO_SRC_DIR ${CMAKE_SOURCE_DIR}/src)

function(veskaro_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "FOLDER" "FILES;EXCLUDE;DEPENDS")
  if(NOT L_FOLDER)
    set(L_FOLDER ${name})
  endif()
  set(dir ${VESKARO_SRC_DIR}/${L_FOLDER})
  if(L_FILES)
    set(sources)
    foreach(file ${L_FILES})
      file(GLOB found ${dir}/${file}.cpp ${dir}/${file}.h)
      list(APPEND sources ${found})
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(file ${L_EXCLUDE})
      list(REMOVE_ITEM sources ${dir}/${file}.cpp ${dir}/${file}.h)
    endforeach()
  endif()

  set(target veskaro_${name})
  get_property(layers GLOBAL PROPERTY VESKARO_LAYERS)
  set(folders ${L_FOLDER})
  foreach(dependency ${L_DEPENDS})
    if(dependency MATCHES "^veskaro_")
      if(NOT dependency IN_LIST layers)
        message(FATAL_ERROR "${target} links ${dependency}, which is not a layer declared before it")
      endif()
      get_property(below TARGET ${dependency} PROPERTY VESKARO_FOLDERS)
      list(APPEND folders ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${VESKARO_SRC_DIR})
  # A switch over one of our enums must name every value, so a new value cannot pass unnoticed.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=switch)
  target_link_libraries(${target} PUBLIC ${L_DEPENDS})
  set_property(TARGET ${target} PROPERTY VESKARO_FOLDERS ${folders})
  set_property(GLOBAL APPEND PROPERTY VESKARO_LAYERS ${target})
  set_property(GLOBAL APPEND PROPERTY VESKARO_LAYER_FOLDERS ${L_FOLDER})
  set_property(GLOBAL APPEND PROPERTY VESKARO_ALLOWED_${L_FOLDER} ${folders})
endfunction()

function(veskaro_finish_layers)
  get_property(layers GLOBAL PROPERTY VESKARO_LAYERS)
  add_library(veskaro_core INTERFACE)
  target_link_libraries(veskaro_core INTERFACE ${layers})

  # What each folder may include, for the check.
  get_property(folders GLOBAL PROPERTY VESKARO_LAYER_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  set(text "set(VESKARO_LAYER_FOLDERS \"${folders}\")\n")
  foreach(folder ${folders})
    get_property(allowed GLOBAL PROPERTY VESKARO_ALLOWED_${folder})
    list(REMOVE_DUPLICATES allowed)
    string(APPEND text "set(VESKARO_ALLOWED_${folder} \"${allowed}\")\n")
  endforeach()
  set(VESKARO_LAYERS_FILE ${CMAKE_BINARY_DIR}/VeskaroLayers.cmake PARENT_SCOPE)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/VeskaroLayers.cmake CONTENT "${text}")

  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${VESKARO_SRC_DIR}/*.h ${VESKARO_SRC_DIR}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${VESKARO_SRC_DIR} -DLAYERS=${CMAKE_BINARY_DIR}/VeskaroLayers.cmake
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake ${CMAKE_BINARY_DIR}/VeskaroLayers.cmake
    COMMENT "Checking the includes between the folders of src/")
  add_custom_target(include_check ALL DEPENDS ${stamp})
  foreach(layer ${layers})
    add_dependencies(${layer} include_check)
  endforeach()
endfunction()
