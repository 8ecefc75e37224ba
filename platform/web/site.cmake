# Writes the published folder of the web build (cmake -P, after each link of
# the program): the program's .js and .wasm from BUILD_DIR; the program's
# icon from ASSETS at the sizes the page and a web app's manifest want; the
# font FONT, which the page gives the title bars of the program's windows;
# the manifest (TITLE the app's name, DESCRIPTION its description) and PAGE
# configured into index.html, both from the templates beside PAGE; then the
# service worker, which keeps the folder for visits without the network,
# named with the version of the folder, a digest of all its files. The .wasm,
# the .js and the font are compressed beside themselves with gzip and Brotli,
# for servers that send a file's pre-compressed copy. PICTURES_2X is the file
# of the pictures at twice the size, which the page fetches only for a screen
# that draws them and writes to PICTURES_2X_PATH of the program's files; it
# is compressed too, and the worker keeps it only once a page has fetched it.
get_filename_component(templates ${PAGE} DIRECTORY)
set(wasm ${BUILD_DIR}/${PROGRAM}.wasm)
file(SIZE ${wasm} WASM_BYTES)
file(MAKE_DIRECTORY ${SITE})
get_filename_component(PICTURES_2X_FILE ${PICTURES_2X} NAME)
file(SIZE ${PICTURES_2X} PICTURES_2X_BYTES)
file(COPY ${BUILD_DIR}/${PROGRAM}.js ${wasm} ${PICTURES_2X} DESTINATION ${SITE})
# The page's background, also the installed app's while it starts.
set(BACKGROUND "#d8d8d8")

# The icons, by size: the artwork's own where it has that size (48, and 96
# as 48 at twice the size), the rest scaled from its largest, 256, once per
# build folder.
set(icon_sizes 48 96 192 512)
set(icon_files "")
set(ICONS_JSON "")
foreach(size ${icon_sizes})
  set(icon icon${size}.png)
  if(size EQUAL 96)
    set(source ${ASSETS}/icon48@2x.png)
  else()
    set(source ${ASSETS}/${icon})
  endif()
  if(EXISTS ${source})
    configure_file(${source} ${SITE}/${icon} COPYONLY)
  elseif(NOT EXISTS ${SITE}/${icon} OR ${ASSETS}/icon256.png IS_NEWER_THAN ${SITE}/${icon}
         OR ${templates}/scale_icon.py IS_NEWER_THAN ${SITE}/${icon})
    find_program(PYTHON3 python3 REQUIRED)
    execute_process(COMMAND ${PYTHON3} ${templates}/scale_icon.py ${ASSETS}/icon256.png ${size} ${SITE}/${icon}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND icon_files ${icon})
  if(ICONS_JSON)
    string(APPEND ICONS_JSON ",\n")
  endif()
  string(APPEND ICONS_JSON "    { \"src\": \"${icon}\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\" }")
endforeach()

get_filename_component(FONT_FILE ${FONT} NAME)
configure_file(${FONT} ${SITE}/${FONT_FILE} COPYONLY)
get_filename_component(font_extension ${FONT} LAST_EXT)
string(TOLOWER "${font_extension}" font_extension)
set(compressed ${PROGRAM}.wasm ${PROGRAM}.js ${PICTURES_2X_FILE})
if(font_extension STREQUAL ".woff2")
  set(FONT_FORMAT woff2)
elseif(font_extension STREQUAL ".woff")
  set(FONT_FORMAT woff)
elseif(font_extension STREQUAL ".otf")
  set(FONT_FORMAT opentype)
  list(APPEND compressed ${FONT_FILE})
else()
  set(FONT_FORMAT truetype)
  list(APPEND compressed ${FONT_FILE})
endif()

# The names as JSON strings.
foreach(text TITLE DESCRIPTION)
  string(REPLACE "\\" "\\\\" json "${${text}}")
  string(REPLACE "\"" "\\\"" json "${json}")
  set(${text}_JSON "${json}")
endforeach()
set(NAME_JSON "${TITLE_JSON}")
set(MANIFEST manifest.webmanifest)
configure_file(${templates}/${MANIFEST}.in ${SITE}/${MANIFEST} @ONLY)
configure_file(${PAGE} ${SITE}/index.html @ONLY)

# The files the worker keeps at once; those it keeps once a page has fetched
# them (a screen of device pixel ratio 1 never does); and those it keeps once
# the browser has asked for them through it: the manifest's largest icon,
# which only installing the app wants (the browser's check that the page can
# be installed takes the 192 px one), so that no first visit downloads it.
set(when_asked icon512.png)
set(kept index.html ${PROGRAM}.js ${PROGRAM}.wasm ${MANIFEST} ${icon_files} ${FONT_FILE})
list(REMOVE_ITEM kept ${when_asked})
set(on_demand ${PICTURES_2X_FILE})
set(digests "")
foreach(file ${kept} ${on_demand} ${when_asked})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest}  ${file}\n")
endforeach()
string(SHA256 VERSION "${digests}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
list(JOIN kept "\", \"" FILES)
set(FILES "[\"${FILES}\"]")
list(JOIN on_demand "\", \"" ON_DEMAND)
set(ON_DEMAND "[\"${ON_DEMAND}\"]")
list(JOIN when_asked "\", \"" WHEN_ASKED)
set(WHEN_ASKED "[\"${WHEN_ASKED}\"]")
configure_file(${templates}/service-worker.js.in ${SITE}/service-worker.js @ONLY)

foreach(file ${compressed})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
