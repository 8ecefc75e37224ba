# How the project's code is compiled, in every build of it: the program's
# (the top-level CMakeLists.txt), the Qt-free Windows pieces that CI
# cross-compiles on their own (.ci/mingw/CMakeLists.txt), and the build's
# tools (tools/picture-pixels, tools/artgen). Warnings become errors where
# CMAKE_COMPILE_WARNING_AS_ERROR is on.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -Wpedantic)

# The program's floors, each a library that links only the floors beneath it:
# bench/ at the ground (Qt Core, no widget), display/ and answers/ above it,
# platform/ beside them (the system outside the window, on Qt alone), app/
# with the window on top. A floor reaches the headers of its own folder
# and of the floors it links, and no other: its include folder in the build
# tree holds a link to its own source folder alone, so an include of a floor
# above it does not build.
function(ammeter_floor target folder)
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH source_root)
  set(root ${PROJECT_BINARY_DIR}/floors/${folder})
  if(NOT EXISTS ${root}/${folder})  # a floor's pieces share its folder
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${source_root}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
