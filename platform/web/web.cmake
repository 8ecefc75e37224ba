# The WebAssembly build, for a web browser (included by the top-level
# CMakeLists.txt when the compiler is Emscripten): the same program, linked
# into ammeter-lab.js and ammeter-lab.wasm, and the folder a web server
# publishes, site/, with the program's own page (index.html), the script, the
# .wasm, the file of the pictures at twice the size, which the page fetches
# only for a screen that draws them, and the gzip and Brotli copies of all
# three beside them.

# The fonts, compiled in (platform_setup_web.cpp registers every one of them).
# Liberation Sans, regular, bold and italic, has Arial's metrics; the web
# platform has no Arial and no font of its own alike, so the texts would be
# laid out wider than on the desktop: it is put in Arial's place. The italic
# face is the desktop's italic: without it the platform slants the regular
# one, whose letters are narrower («Ход работы:» 137 px wide instead of 147).
# DejaVu Sans is the web platform's own default font, the one the message
# boxes are written in.
find_file(AMMETER_LIBERATION_SANS LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(AMMETER_DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(liberation_dir ${AMMETER_LIBERATION_SANS} DIRECTORY)
#
# Each font is cut down at build time to the characters the program shows,
# which are a few hundred of its thousands (platform/web/font_subset.py, with
# fontTools): Latin-1, the Russian letters, the dashes and quotation marks,
# «…», «№», «Ω», «µ», the signs of arithmetic, and the symbols that stand for
# control characters in a quoted field text (answers/number_reader.cpp).
# Everything else of the font stays, so the kept characters look as with the
# whole font; only the OS/2 table is given the line metrics of the horizontal
# header, which the desktops' Qt lays lines out by and Qt 6.8 would not (a
# line of the program's texts 28 px high, not 27). The same step checks the
# program's texts, its sources' string and character literals and the page,
# against this set and fails the build, naming the place, where one holds a
# character outside it.
set(AMMETER_WEB_FONT_CHARACTERS
  U+0020-007E U+00A0-00FF                       # Latin-1
  U+0401 U+0410-044F U+0451                     # the Russian letters
  U+2010-2015 U+2018-201E U+2026 U+2039-203A    # dashes, quotation marks, «…»
  U+2116 U+03A9 U+2126 U+03BC                   # «№», «Ω» (both), «μ»
  U+2212 U+2215 U+2219 U+221A U+2248 U+2260 U+2264-2265 U+22C5  # «−» and the other signs
  U+2030 U+2032-2033                            # «‰», «′», «″»
  U+2400-2426                                   # «␀» to «␦»: control characters
  U+FFFD)                                       # the replacement character
string(REPLACE ";" "," font_characters "${AMMETER_WEB_FONT_CHARACTERS}")
find_program(AMMETER_WEB_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
execute_process(COMMAND ${AMMETER_WEB_PYTHON} -c "import fontTools.subset"
  RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
if(no_fonttools)
  message(FATAL_ERROR "${AMMETER_WEB_PYTHON} has no fontTools, which cuts the fonts down: "
    "install fonttools (tools/web/packages-root.txt)")
endif()
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
  ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
  ${PROJECT_SOURCE_DIR}/answers/*.cpp ${PROJECT_SOURCE_DIR}/answers/*.h
  ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h
  ${PROJECT_SOURCE_DIR}/display/*.cpp ${PROJECT_SOURCE_DIR}/display/*.h)
list(APPEND font_texts ${PROJECT_SOURCE_DIR}/platform/web/index.html.in)
set(fonts_dir ${PROJECT_BINARY_DIR}/web-fonts)
set(font_sources ${AMMETER_LIBERATION_SANS} ${liberation_dir}/LiberationSans-Bold.ttf
  ${liberation_dir}/LiberationSans-Italic.ttf ${AMMETER_DEJAVU_SANS})
set(font_pairs "")
set(font_files "")
foreach(font ${font_sources})
  get_filename_component(name ${font} NAME)
  list(APPEND font_pairs ${font} ${fonts_dir}/${name})
  list(APPEND font_files ${fonts_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${font_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts_dir}
  COMMAND ${AMMETER_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/platform/web/font_subset.py ${font_characters}
    --sources ${font_texts} --fonts ${font_pairs}
  DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/font_subset.py ${font_texts} ${font_sources}
  COMMENT "Cutting the fonts down to the characters the program shows"
  VERBATIM)
qt_add_resources(ammeter-lab web_fonts PREFIX /fonts BASE ${fonts_dir} FILES ${font_files})
# The page shows its own texts and the windows' titles in the same font.
set(AMMETER_WEB_FONT_REGULAR ${fonts_dir}/LiberationSans-Regular.ttf)
#
# Pictures and fonts of the static Qt that the program never shows are left
# out of the link: each comes in through an object library of Qt's whose one
# object registers it, and without that object it stays out. Qt's wasm
# platform's fonts, DejaVu Sans and DejaVu Sans Mono whole (1 MB): the
# platform, finding neither, goes on without them, and the program's own
# DejaVu Sans takes the first one's place (the fixed-pitch one is never
# drawn). The Mac style's pictures of dock windows, which no other style
# draws. (The other pictures of Qt's styles: platform/web/qt_style_pictures.cpp.)
foreach(resource wasmfonts qstyle1)
  set(found "")
  foreach(n RANGE 1 9)
    foreach(module QWasmIntegrationPlugin Widgets)
      set(library Qt6::${module}_resources_${n})
      if(NOT TARGET ${library})
        continue()
      endif()
      get_target_property(configurations ${library} IMPORTED_CONFIGURATIONS)
      foreach(property IMPORTED_OBJECTS ${configurations})
        if(NOT property STREQUAL "IMPORTED_OBJECTS")
          set(property IMPORTED_OBJECTS_${property})
        endif()
        get_target_property(objects ${library} ${property})
        if(objects MATCHES "/qrc_${resource}_init\\.cpp\\.o")
          set_property(TARGET ${library} PROPERTY ${property} "")
          set(found ${library})
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "This Qt has no object library of its resource ${resource} "
      "(qrc_${resource}_init) to leave out of the link: see platform/web/web.cmake")
  endif()
endforeach()

# The number reader reports a text it cannot read by an exception, which the
# handler's edge catches (app/error_handler.h) and shows in the error box: the
# program's own code is built with exceptions, which Qt's wasm build turns
# off by default. They never pass through Qt's code.
foreach(target ammeter_bench ammeter_answers ammeter_display ammeter_platform ammeter_core ammeter-lab)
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
#
# Asyncify rewrites every function that may be on the stack while an event
# loop inside a handler waits, so that it can be left and resumed; it cannot
# tell where a call through a pointer (a virtual function) leads, so it takes
# nearly every function for one, which doubles the code. The parts below
# never call anything that could wait: they neither send events nor emit
# signals, so no handler of the program runs under them. They are left as
# they are (over half of the code Asyncify would add; the names are the .wasm's,
# with * for any text). A name listed wrongly would break the program when
# an event loop waits under it: a build with
# -DAMMETER_WEB_ASYNCIFY_CHECKS=ON checks after each call in a function that
# Asyncify left as it was that the stack is not being unwound, and its
# program stops at once with "RuntimeError: unreachable" on the page's
# console where it is (run the browser tests on it after changing the list).
set(AMMETER_WEB_ASYNCIFY_REMOVE
  # the libraries under Qt: FreeType, HarfBuzz (with Qt's font functions for
  # it), libpng, zlib, PCRE2, double-conversion
  FT_* ft_* tt_* TT_* af_* cff_* ps_* psh_* t1_* T1_* pfr_* sfnt_* gray_*
  hb_* _hb_* OT::* AAT::* CFF::* png_* pcre2_* _pcre2_* deflate* inflate*
  double_conversion::*
  # painting and pictures
  QPainter::* QPainterPrivate::* QPainterPath* QPainterState* QPaintEngine*
  QRasterPaintEngine* QEmulationPaintEngine* QRasterizer* QRasterBuffer*
  QSpanData* QOutlineMapper* QStroker* QDashStroker* QBezier* QTransform*
  QRegion* QImage* QPlatformPixmap* QRasterPlatformPixmap* QPngHandler*
  qt_blend* qt_fetch* qt_memfill* qt_memrotate* qt_scale_image*
  qt_transform_image* qt_convert* qt_ft_* QRhi*
  # text layout and font engines
  QTextEngine* QStackTextEngine* QTextLayout* QTextLine* QFontEngine*
  QFreetypeFace* QFontCache* QFontMetrics* QFontPrivate*
  # strings, locales, dates and the parsers
  QString::* QStringView::* QByteArray::* QArrayData::* QLocale*
  QRegularExpression* QUnicodeTables::* QUtf8* QUtf16* QUtf32*
  QStringConverter* QCborValue* QJson* QUrl* QDateTime* QCalendar*
  QXmlStream* QCss::*
  # rich text parsed, laid out and painted; the colour profiles
  QTextHtml* QTextDocumentLayout* QIcc::* QColorSpace* QColorTransform*
  # the styles' drawing and measuring, icons and pixmaps
  QCommonStyle::draw* QFusionStyle::draw* QWindowsStyle::draw* QCommonStylePrivate::*
  QCommonStyle::subElementRect* QCommonStyle::subControlRect* QFusionStyle::subControlRect*
  QCommonStyle::sizeFromContents* QFusionStyle::sizeFromContents*
  QCommonStyle::pixelMetric* QFusionStyle::pixelMetric*
  QIconLoader* QPixmap* QPlatformBackingStore* getShader*
  # files, settings, types, paths, plugins, debug output, serialising
  QMime* QSettings* QConfFileSettings* QFSFileEngine* QFileSystemEngine* QFileInfo*
  QStandardPaths* QLibraryInfo* QFactoryLoader* QLibraryPrivate* QMetaType::* $_0::convert*
  QDebug::* operator*QDebug* QDataStream* "(anonymous namespace)::DiagnosticNotation*"
  # the containers, which call nothing but their elements' own copying and
  # destruction
  QHash* QMap* QList* QArrayDataPointer*
  # the C++ library's strings, locales and streams
  std::__2::basic_string* std::__2::money_* std::__2::__money_* std::__2::num_*
  std::__2::__num_* std::__2::time_* std::__2::__time_* std::__2::locale* std::__2::ctype*
  std::__2::basic_ostream* std::__2::basic_istream*
  # the widgets and models the program never makes: the item views and their
  # models, the combo box, the completer, the tab bar, the spin boxes, the
  # text editors
  QHeaderView* QTableView* QTreeView* QAbstractItemView* QAbstractItemModel*
  QFileSystemModel* QStandardItem* QAbstractProxyModel*
  QItemSelectionModel* QComboBox* QCompleter* QTabBar* QTabWidget* QAbstractSpinBox*
  QPlainTextEdit* QTextEdit* QAccessibleTable* QAccessibleAbstractSpinBox*)
string(REPLACE ";" "\n" asyncify_remove "${AMMETER_WEB_ASYNCIFY_REMOVE}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/asyncify-remove.txt CONTENT "${asyncify_remove}\n")
option(AMMETER_WEB_ASYNCIFY_CHECKS
  "Web build: stop the program where Asyncify unwinds through a function it left as it was" OFF)
function(ammeter_web_program target site)
  set_target_properties(${target} PROPERTIES QT_WASM_EXPORT_NAME ${AMMETER_WEB_ENTRY})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_BINARY_DIR}/asyncify-remove.txt)
  target_link_options(${target} PRIVATE -Os -sASYNCIFY
    -sASYNCIFY_REMOVE=@${PROJECT_BINARY_DIR}/asyncify-remove.txt)
  if(AMMETER_WEB_ASYNCIFY_CHECKS)
    target_link_options(${target} PRIVATE -sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts)
  endif()
  # Of the pictures of Qt's styles, only the error box's icon, in its three
  # sizes: copies of Qt 6.8.2's own (src/widgets/styles/images), under Qt's
  # licence, in place of the whole set (platform/web/qt_style_pictures.cpp).
  set(style ${PROJECT_SOURCE_DIR}/platform/web/qt-style)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/qt_style_pictures.cpp)
  qt_add_resources(${target} qt_style_pictures PREFIX /qt-project.org/styles/commonstyle BASE ${style}
    FILES ${style}/images/critical-16.png ${style}/images/critical-32.png ${style}/images/critical-128.png)
  qt_finalize_target(${target})
  # The folder is written again after each link of the program and whenever
  # the page, its other files or what they are made from change. The font is
  # the one the program draws with (its cut-down copy where there is one).
  set(web ${PROJECT_SOURCE_DIR}/platform/web)
  set(assets ${PROJECT_SOURCE_DIR}/assets)
  set(font $<IF:$<BOOL:${AMMETER_WEB_FONT_REGULAR}>,${AMMETER_WEB_FONT_REGULAR},${AMMETER_LIBERATION_SANS}>)
  add_custom_command(OUTPUT ${site}/index.html ${site}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE_BASE_NAME:${target}>
      -DBUILD_DIR=$<TARGET_FILE_DIR:${target}> -DSITE=${site} -DENTRY=${AMMETER_WEB_ENTRY}
      -DPAGE=${web}/index.html.in -DTITLE=${AMMETER_PRODUCT_NAME} -DDESCRIPTION=${PROJECT_DESCRIPTION}
      -DASSETS=${assets} -DFONT=${font} -DGZIP=${AMMETER_GZIP} -DBROTLI=${AMMETER_BROTLI}
      -DPICTURES_2X=${AMMETER_PICTURES_2X_DATA} -DPICTURES_2X_PATH=${AMMETER_PICTURES_2X_PATH}
      -P ${web}/site.cmake
    DEPENDS ${target} ${web}/site.cmake ${web}/index.html.in ${web}/manifest.webmanifest.in
      ${web}/service-worker.js.in ${web}/scale_icon.py ${font} ${AMMETER_PICTURES_2X_DATA}
      ${assets}/icon48.png ${assets}/icon48@2x.png ${assets}/icon256.png
    COMMENT "Writing the published folder ${site}"
    VERBATIM)
  add_custom_target(${target}-site ALL DEPENDS ${site}/index.html ${site}/service-worker.js)
  add_dependencies(${target}-site ammeter_pictures_2x_file)
endfunction()
ammeter_web_program(ammeter-lab ${PROJECT_BINARY_DIR}/site)
