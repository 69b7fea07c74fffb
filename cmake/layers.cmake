# The layering of the sources, checked by the build.
#
# Every source includes by the path from the source root ("records/card.h", "engine/game.h"). Each
# library of the core, of the front ends (the headless table, the league) and of the windows is
# compiled seeing not the whole root but a folder of its own in the build tree that holds links to
# only the source folders it may use: an include that runs the wrong way (storage/ including
# engine/, a window including headless/) does not compile, whether or not anything in the included
# header is called. The libraries therefore pass on no include folder to what links them: the
# programs, tools and tests that may see the whole root link pelmora_core (or say so themselves).
#
# A link check then links every object of such a library, whole, into an empty program with only
# the libraries below it: a call that runs the wrong way without an include (a declaration written
# by hand) leaves an undefined symbol and fails to link.

# A header that no source of its own layer includes would be compiled only where a higher layer
# includes it, seeing that layer's folders; so each header is also compiled alone, in a file of its
# own, seeing what its layer sees (the target TARGET_headers).

# pelmora_layer(TARGET OWN FOLDER... [BELOW FOLDER...] [LINK LIBRARY...]): TARGET's sources, and
# each header of its OWN folders, see only those folders and the ones BELOW. LINK names what the
# headers alone are compiled with besides (Qt for the windows' headers). A program of the layer's
# own (its main.cpp) is compiled seeing the same: pelmora_layer_program.
function(pelmora_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "OWN;BELOW;LINK")
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS layer_OWN layer_BELOW)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})

  # The headers alone are compiled by the normal build; the sanitizer and fuzz builds compile the
  # same sources seeing the same folders, so they would find nothing new.
  if(PELMORA_FUZZ OR PELMORA_SANITIZE)
    return()
  endif()
  set(header_sources)
  foreach(folder IN LISTS layer_OWN)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      string(MAKE_C_IDENTIFIER ${header} name)
      set(source ${CMAKE_BINARY_DIR}/layers/${target}_headers/${name}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
      list(APPEND header_sources ${source})
    endforeach()
  endforeach()
  add_library(${target}_headers OBJECT ${header_sources})
  target_include_directories(${target}_headers PRIVATE ${root})
  if(layer_LINK)
    target_link_libraries(${target}_headers PRIVATE ${layer_LINK})
  endif()
endfunction()

# pelmora_layer_program(PROGRAM LAYER): PROGRAM's sources see what the library LAYER's sources see.
function(pelmora_layer_program program layer)
  target_include_directories(${program} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
endfunction()

# pelmora_layer_link_checks(TARGET...): for each TARGET, the program TARGET_link_check, built with
# the rest of the build, that links all of TARGET's objects and what TARGET links, nothing else.
# Built by the normal build only: the sanitizer and fuzz builds link the same objects, instrumented.
function(pelmora_layer_link_checks)
  if(PELMORA_FUZZ OR PELMORA_SANITIZE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    add_executable(${target}_link_check ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
    target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  endforeach()
endfunction()
