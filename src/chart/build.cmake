# The chart pages draw with d3 and jQuery from the system's JavaScript
# packages. They are copied into the build tree and compiled into a second
# resource tree under the same "/html/" prefix as the pages, so a page finds
# them by relative path. Nothing of them is kept in the source tree.
set(TALLYO_CHART_JS_ROOT "/usr/share/javascript" CACHE PATH "Folder of the Debian JavaScript packages")
set(tallyo_chart_lib_dir ${CMAKE_CURRENT_BINARY_DIR}/chartlibraries)

set(tallyo_chart_lib_files
  "d3/d3.min.js|html/d3/d3.v3.js"
  "jquery/jquery.min.js|html/jqueryui/jquery.js"
  "jquery-ui/jquery-ui.min.js|html/jqueryui/jquery-ui.js"
  "jquery-ui/themes/base/jquery-ui.min.css|html/jqueryui/themes/base/jquery-ui.css")
file(GLOB tallyo_chart_theme_images RELATIVE ${TALLYO_CHART_JS_ROOT}
  ${TALLYO_CHART_JS_ROOT}/jquery-ui/themes/base/images/*.png)
foreach(image ${tallyo_chart_theme_images})
  get_filename_component(name ${image} NAME)
  list(APPEND tallyo_chart_lib_files "${image}|html/jqueryui/themes/base/images/${name}")
endforeach()

set(tallyo_chart_qrc_entries "")
foreach(entry ${tallyo_chart_lib_files})
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT EXISTS ${TALLYO_CHART_JS_ROOT}/${from})
    message(FATAL_ERROR "Missing ${TALLYO_CHART_JS_ROOT}/${from}: run scripts/install-deps.sh (libjs-d3, libjs-jquery, libjs-jquery-ui)")
  endif()
  configure_file(${TALLYO_CHART_JS_ROOT}/${from} ${tallyo_chart_lib_dir}/${to} COPYONLY)
  string(APPEND tallyo_chart_qrc_entries "    <file>${to}</file>\n")
endforeach()

# The self-paced charts load one copy of the text page per quiz question.
set(tallyo_chart_page ${PROJECT_SOURCE_DIR}/resources/chart/html/barchartAN.html)
configure_file(${tallyo_chart_page} ${tallyo_chart_lib_dir}/html/barchartAN.html COPYONLY)
foreach(number RANGE 1 99)
  string(APPEND tallyo_chart_qrc_entries
    "    <file alias=\"html/barchartAN${number}.html\">html/barchartAN.html</file>\n")
endforeach()

set(tallyo_chart_qrc ${tallyo_chart_lib_dir}/WebChartLibraries.qrc)
file(WRITE ${tallyo_chart_qrc}.in
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n${tallyo_chart_qrc_entries}  </qresource>\n</RCC>\n")
configure_file(${tallyo_chart_qrc}.in ${tallyo_chart_qrc} COPYONLY)
target_sources(tallyocore PRIVATE ${tallyo_chart_qrc})
