include(GNUInstallDirs)
# The game's reverse-DNS name on the desktop: the installed desktop entry and metainfo are named
# after it and the metainfo gives it, so it is set here alone.
set(HH_APP_ID org.hordehunt.HordeHunt)
# Where an install puts the packaged assets: the games layout (share/games/hordehunt).
set(HH_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/games/hordehunt CACHE STRING
    "Folder (under the install prefix) the game's assets are installed to")
if(IS_ABSOLUTE "${HH_INSTALL_ASSETSDIR}")
  set(HH_INSTALL_FULL_ASSETSDIR ${HH_INSTALL_ASSETSDIR})
else()
  set(HH_INSTALL_FULL_ASSETSDIR ${CMAKE_INSTALL_PREFIX}/${HH_INSTALL_ASSETSDIR})
endif()

# Shared compile settings for every target of the game.
add_library(hh_options INTERFACE)
target_compile_options(hh_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# A name that hides another, a polymorphic base without a virtual destructor, an overload that
# hides a virtual: the code has none of them, and the build keeps it so.
target_compile_options(hh_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wshadow -Wnon-virtual-dtor -Woverloaded-virtual>)
if(HH_WARNINGS_AS_ERRORS)
  target_compile_options(hh_options INTERFACE -Werror)
endif()
if(HH_SANITIZE)
  target_compile_options(hh_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hh_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(hh_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(hh_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# hh_library(NAME SOURCES... DEPS... EXTERNAL...): a static library of one folder. DEPS are
# the game's own libraries (and GLM and JSON, which its public headers use): whoever links this
# library may include their headers too. EXTERNAL libraries (Bullet, SDL, GL, Detour, SQLite)
# are linked privately, so their headers are reachable only from this folder's own sources: a
# game file that includes one fails to build.
function(hh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;EXTERNAL" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC hh_options ${ARG_DEPS})
  if(ARG_EXTERNAL)
    target_link_libraries(${name} PRIVATE ${ARG_EXTERNAL})
  endif()
endfunction()

# Tests register themselves here; tests/CMakeLists.txt builds one runner per folder.
set_property(GLOBAL PROPERTY HH_TEST_DIRS "")

# hh_leak_suppressions(TARGET): a sanitizer-built program carries tools/lsan.supp inside it, so
# running it by hand is as clean as running it under ctest.
if(HH_SANITIZE)
  file(READ ${PROJECT_SOURCE_DIR}/tools/lsan.supp HH_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/tools/LeakSuppressions.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/LeakSuppressions.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/lsan.supp)
endif()
function(hh_leak_suppressions target)
  if(HH_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/LeakSuppressions.cpp)
  endif()
endfunction()

# hh_build_tool(NAME SOURCES... LIBS...): a program the build itself runs (the sound and icon
# generators). A build for another machine (the browser) runs the one built for this machine,
# found in the desktop build tree HH_HOST_TOOLS_DIR.
function(hh_build_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    set(path ${HH_HOST_TOOLS_DIR}/tools/${name}/${name})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${path} is missing: build the ${name} target of the desktop preset "
                          "and pass its build folder as HH_HOST_TOOLS_DIR")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${path})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE hh_options ${ARG_LIBS})
  endif()
endfunction()

# hh_asset_generator(NAME TARGET target INTO folder WHAT text SOURCES... LIBS...): a build tool
# (hh_build_tool) whose run writes generated assets into the build tree's `folder`; `target`,
# part of every build, runs it again whenever the tool changes and touches NAME.stamp in the
# build folder, which the assets' copy beside the binary waits for.
function(hh_asset_generator name)
  cmake_parse_arguments(ARG "" "TARGET;INTO;WHAT" "SOURCES;LIBS" ${ARGN})
  hh_build_tool(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  set(folder ${CMAKE_BINARY_DIR}/${ARG_INTO})
  set(stamp ${CMAKE_BINARY_DIR}/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${name} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${name}
    COMMENT "${ARG_WHAT} into ${folder}")
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${stamp})
endfunction()
