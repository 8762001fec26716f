# One static library per layer of the program, each linking only the layers below it; the
# layering test (tests/layering/) checks that no include climbs. docs/architecture.md draws them.
# Included by src/CMakeLists.txt (the native build) and web/CMakeLists.txt (the web build, with
# Emscripten), which first define zx_fonts (the font tables), zx_warnings and the data directory
# the program looks in last (ZX_INSTALL_DATADIR, ZX_DATA_FROM_BINDIR).
set(ZX_LAYERS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZX_LAYER_LIBRARIES)

# zx_layer(NAME DIRS folder... LINKS library... [EXCLUDE file...]): the .cpp files of the folders
# (of src/), but those excluded.
function(zx_layer name)
  cmake_parse_arguments(LAYER "" "" "DIRS;LINKS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir ${LAYER_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${ZX_LAYERS_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(file ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${ZX_LAYERS_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${ZX_LAYERS_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS} PRIVATE zx_warnings)
  set(ZX_LAYER_LIBRARIES ${ZX_LAYER_LIBRARIES} ${name} PARENT_SCOPE)
endfunction()

if(EMSCRIPTEN)
  # The web has no libpng: PNG files are written with stored deflate blocks, and not read.
  zx_layer(zx_platform DIRS platform LINKS zx_fonts EXCLUDE platform/png_io.cpp)
else()
  find_package(PNG REQUIRED)
  zx_layer(zx_platform DIRS platform LINKS zx_fonts PNG::PNG
           EXCLUDE platform/png_io_without_libpng.cpp)
endif()
zx_layer(zx_host DIRS host host/headless host/input host/window LINKS zx_platform)
zx_layer(zx_input DIRS input LINKS zx_platform)
zx_layer(zx_game DIRS game LINKS zx_input)
zx_layer(zx_video DIRS video LINKS zx_game)
zx_layer(zx_objects DIRS objects LINKS zx_video)
zx_layer(zx_screens DIRS screens LINKS zx_objects)
zx_layer(zx_sortie DIRS sortie LINKS zx_screens)
zx_layer(zx_shell DIRS shell LINKS zx_sortie zx_host)
target_compile_definitions(zx_shell PRIVATE
  ZX_VERSION="${PROJECT_VERSION}" ZX_INSTALL_DATADIR="${ZX_INSTALL_DATADIR}"
  ZX_DATA_FROM_BINDIR="${ZX_DATA_FROM_BINDIR}")
if(ZX_BUILD_SDL)
  find_package(SDL2 REQUIRED)
  zx_layer(zx_sdlhost DIRS host/sdl LINKS zx_host)
  target_link_libraries(zx_sdlhost PRIVATE SDL2::SDL2)
  target_compile_definitions(zx_sdlhost PRIVATE
    ZX_INSTALL_DATADIR="${ZX_INSTALL_DATADIR}" ZX_ICONS_FROM_DATADIR="${ZX_ICONS_FROM_DATADIR}")
  target_compile_definitions(zx_sdlhost PUBLIC ZX_HAVE_SDL=1)
endif()
if(EMSCRIPTEN)
  zx_layer(zx_webhost DIRS host/web LINKS zx_host)
endif()

# Everything but the window, for the tests, the benchmarks and the fuzz targets.
add_library(zx_core INTERFACE)
target_link_libraries(zx_core INTERFACE zx_shell zx_host)
