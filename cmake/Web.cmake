# The browser build (emcmake, tools/web/build.sh): the same sources compiled by emcc against the
# libraries tools/web/deps.sh built for WebAssembly into HH_WEB_PREFIX. GLM, JSON and stb come
# from the same prefix; there are no tests or benchmarks in this build.
set(HH_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly libraries (tools/web/deps.sh prints it)")
if(NOT EXISTS "${HH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HH_WEB_PREFIX (${HH_WEB_PREFIX}) holds no WebAssembly libraries: "
                      "run tools/web/deps.sh and pass the prefix it prints")
endif()
# The generators of sounds and icons run at build time: they are built for the building
# machine, in the desktop build tree (see hh_build_tool).
set(HH_HOST_TOOLS_DIR "" CACHE PATH "Desktop build folder holding tools/soundgen and tools/icongen")

list(APPEND CMAKE_FIND_ROOT_PATH "${HH_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${HH_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${HH_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${HH_WEB_PREFIX}/include")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${HH_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${HH_WEB_PREFIX}/include")

# Every object of the game: C++ exceptions caught as on the desktop (JSON and the store throw).
add_compile_options(-fexceptions)
# Its C++ library keeps coroutines under std::experimental, which clang 14 accepts with a warning.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
