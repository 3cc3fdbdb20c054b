# Holds a test run to leaving the build tree as it found it. MODE=record writes the list of every
# file and folder under ROOT to LIST; MODE=compare lists the tree again and fails, naming them, on
# any path a run added or removed since. What builds and CTest keep for themselves (CMakeFiles,
# Testing, Ninja's logs) is left out: the layer probes build in the tree on purpose.
# Usage: cmake -DMODE=record|compare -DROOT=DIR -DLIST=FILE -P TreeUnchanged.cmake
foreach(var MODE ROOT LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DMODE=record|compare -DROOT=DIR -DLIST=FILE -P TreeUnchanged.cmake")
  endif()
endforeach()

function(list_tree out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
  list(FILTER entries EXCLUDE REGEX "(^|/)CMakeFiles(/|$)|^Testing(/|$)|^\\.ninja_")
  list(SORT entries)
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

list_tree(now)
if(MODE STREQUAL "record")
  file(WRITE "${LIST}" "${now}")
elseif(MODE STREQUAL "compare")
  if(NOT EXISTS "${LIST}")
    message(FATAL_ERROR "no list of the tree before the run at ${LIST}")
  endif()
  file(READ "${LIST}" before)
  set(added "${now}")
  list(REMOVE_ITEM added ${before})
  set(removed "${before}")
  list(REMOVE_ITEM removed ${now})
  set(report "")
  foreach(kind added removed)
    foreach(path ${${kind}})
      string(APPEND report "\n  ${kind}: ${path}")
    endforeach()
  endforeach()
  if(report)
    message(FATAL_ERROR "a test run changed the tree under ${ROOT} (a test writes outside "
                        "its own test::TempDir or test::DataFolder):${report}")
  endif()
else()
  message(FATAL_ERROR "MODE is record or compare, not '${MODE}'")
endif()
