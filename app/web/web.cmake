# The WebAssembly build, for a web browser (included by the top-level
# CMakeLists.txt when the compiler is Emscripten): the same program, linked
# into ammeter-lab.js and ammeter-lab.wasm, and the folder a web server
# publishes, site/, with the program's own page (index.html), the script, the
# .wasm, and the gzip and Brotli copies of both beside them.

# Liberation Sans has Arial's metrics; the web platform has no Arial and no
# font of its own alike, so the texts would be laid out wider than on the
# desktop. Compiled in and put in Arial's place (desktop_services_web.cpp).
find_file(AMMETER_LIBERATION_SANS LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(liberation_dir ${AMMETER_LIBERATION_SANS} DIRECTORY)
qt_add_resources(ammeter-lab web_fonts PREFIX /fonts BASE ${liberation_dir}
  FILES ${AMMETER_LIBERATION_SANS} ${liberation_dir}/LiberationSans-Bold.ttf)

# The number reader reports a text it cannot read by an exception, which the
# handler's edge catches (app/error_handler.h) and shows in the error box: the
# program's own code is built with exceptions, which Qt's wasm build turns
# off by default. They never pass through Qt's code.
foreach(target ammeter_bench ammeter_answers ammeter_display ammeter_core ammeter-lab)
  target_compile_options(${target} PRIVATE -fexceptions)
endforeach()
target_link_options(ammeter-lab PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)

# A program of the web build and its published folder: the page, the script,
# the .wasm and their compressed copies. The script defines one entry
# function, the same for every program, that the page calls; the page is told
# the .wasm's size, so its progress bar shows the share loaded also where the
# server sends the file compressed.
set(AMMETER_WEB_ENTRY ammeter_web_entry)
find_program(AMMETER_GZIP gzip REQUIRED)
find_program(AMMETER_BROTLI brotli REQUIRED)
#
# Asyncify: the needle's swing and the message boxes run event loops inside
# a handler, which the browser's one thread can only do by unwinding to the
# browser and coming back. Small code first (-Os at the link, MinSizeRel for
# the compiles: tools/web/build.sh), the program being downloaded at each
# visit.
function(ammeter_web_program target site)
  set_target_properties(${target} PROPERTIES QT_WASM_EXPORT_NAME ${AMMETER_WEB_ENTRY})
  target_link_options(${target} PRIVATE -Os -sASYNCIFY)
  qt_finalize_target(${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE_BASE_NAME:${target}>
      -DBUILD_DIR=$<TARGET_FILE_DIR:${target}> -DSITE=${site} -DENTRY=${AMMETER_WEB_ENTRY}
      -DPAGE=${PROJECT_SOURCE_DIR}/app/web/index.html.in -DTITLE=${AMMETER_PRODUCT_NAME}
      -DGZIP=${AMMETER_GZIP} -DBROTLI=${AMMETER_BROTLI}
      -P ${PROJECT_SOURCE_DIR}/app/web/site.cmake
    COMMENT "Writing the published folder ${site}"
    VERBATIM)
endfunction()
ammeter_web_program(ammeter-lab ${PROJECT_BINARY_DIR}/site)
