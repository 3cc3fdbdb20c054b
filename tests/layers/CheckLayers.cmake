# Checks the include layering of the sources under SRC (cmake -DSRC=dir -P CheckLayers.cmake):
# a file includes headers of its own folder or of a lower layer only, and the game's folders
# never include Bullet, Detour, SDL, GL or SQLite headers. Fails with one line per offence.
#
# Layers, lowest first; folders on one line do not include each other. The actors of a round
# are three layers, the player below the zombies below the game manager; what the lower ones
# tell the higher goes through the hit and the round's events of src/round.
set(layers
  "platform/core"
  "platform/assets;platform/store;platform/physics;platform/animation;platform/input"
  "platform/navigation;platform/audio;platform/render"
  "platform/ui;platform/settings"
  "platform/ads"
  "localization;progress;round"
  "menu;presentation"
  "player"
  "enemies"
  "game"
  "app")
set(game_folders localization progress round menu presentation enemies game player)
set(engine_headers "bt[A-Za-z]*\\.h|Bullet|LinearMath/|SDL|GL/|GLES|epoxy/|Detour|Recast|recastnavigation/|sqlite3\\.h")

set(rank 0)
foreach(line IN LISTS layers)
  set(folders ${line})
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The folder a path names: "platform/x" for the platform, the first part otherwise.
function(folder_of path out)
  if(path MATCHES "^platform/([a-z]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([a-z]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(offences 0)
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file IN LISTS files)
  folder_of("${file}" from)
  if(NOT DEFINED rank_${from})
    message(SEND_ERROR "${file}: folder '${from}' has no layer; add it to CheckLayers.cmake")
    math(EXPR offences "${offences} + 1")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(include IN LISTS includes)
    if(include MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      folder_of("${CMAKE_MATCH_1}" to)
      if(to AND NOT to STREQUAL from AND DEFINED rank_${to})
        if(NOT rank_${to} LESS rank_${from})
          message(SEND_ERROR "${file}: includes ${CMAKE_MATCH_1}, a header of '${to}', which is not below '${from}'")
          math(EXPR offences "${offences} + 1")
        endif()
      endif()
    elseif(include MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      list(FIND game_folders "${from}" is_game)
      if(is_game GREATER -1 AND header MATCHES "^(${engine_headers})")
        message(SEND_ERROR "${file}: includes <${header}>; game code uses the platform's public headers only")
        math(EXPR offences "${offences} + 1")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH files count)
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) break the layering of ${SRC}")
endif()
message(STATUS "${count} files keep the layering")
