# Writes target-folders.txt into the build folder: each target of the build
# and the folder (relative to the project's) whose CMakeLists.txt made it,
# one "<target> <folder>" line each. tools/check-layers reads it to give
# every target of the link graph its layer, also targets whose names are
# made in loops. Called once, at the end of the top-level CMakeLists.txt.
function(corvane_collect_target_folders directory lines_variable)
  set(lines "${${lines_variable}}")
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${directory}")
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  foreach(target IN LISTS targets)
    string(APPEND lines "${target} ${folder}\n")
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    corvane_collect_target_folders("${subdirectory}" lines)
  endforeach()
  set(${lines_variable} "${lines}" PARENT_SCOPE)
endfunction()

function(corvane_write_target_folders)
  set(lines "")
  corvane_collect_target_folders("${PROJECT_SOURCE_DIR}" lines)
  file(WRITE "${PROJECT_BINARY_DIR}/target-folders.txt" "${lines}")
endfunction()
