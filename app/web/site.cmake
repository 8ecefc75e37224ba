# Writes the published folder of the web build (cmake -P, after each link of
# the program): PAGE configured into index.html, the program's .js and .wasm
# from BUILD_DIR, and the .wasm and the .js compressed beside themselves with
# gzip and Brotli, for servers that send a file's pre-compressed copy.
set(wasm ${BUILD_DIR}/${PROGRAM}.wasm)
file(SIZE ${wasm} WASM_BYTES)
file(MAKE_DIRECTORY ${SITE})
file(COPY ${BUILD_DIR}/${PROGRAM}.js ${wasm} DESTINATION ${SITE})
configure_file(${PAGE} ${SITE}/index.html @ONLY)
foreach(file ${PROGRAM}.wasm ${PROGRAM}.js)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
