# The Excel template archives are packed from resources/reports at build time
# and compiled in under ":/Reports/Excel/".
set(tallyo_reports_src ${PROJECT_SOURCE_DIR}/resources/reports/excel)
set(tallyo_reports_out ${PROJECT_BINARY_DIR}/reports/excel)
file(GLOB_RECURSE tallyo_reports_inputs CONFIGURE_DEPENDS ${tallyo_reports_src}/*)
set(tallyo_reports_archives
  ${tallyo_reports_out}/rpt_SessionSummary_xslt.zip
  ${tallyo_reports_out}/rpt_StudentSummary_xslt.zip
  ${tallyo_reports_out}/rpt_OverallSummary_xslt.zip)
add_custom_command(OUTPUT ${tallyo_reports_archives}
  COMMAND ${CMAKE_COMMAND} -DSRC=${tallyo_reports_src} -DDST=${tallyo_reports_out}
          -P ${tallyo_reports_src}/packexcel.cmake
  DEPENDS ${tallyo_reports_inputs}
  COMMENT "Packing the Excel report templates")

set(tallyo_reports_qrc ${tallyo_reports_out}/excelreports.qrc)
set(tallyo_reports_qrc_text "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/Reports/Excel\">\n")
foreach(archive ${tallyo_reports_archives})
  get_filename_component(archive_name ${archive} NAME)
  string(APPEND tallyo_reports_qrc_text "    <file alias=\"${archive_name}\">${archive}</file>\n")
endforeach()
string(APPEND tallyo_reports_qrc_text "  </qresource>\n</RCC>\n")
file(WRITE ${tallyo_reports_qrc}.in "${tallyo_reports_qrc_text}")
configure_file(${tallyo_reports_qrc}.in ${tallyo_reports_qrc} COPYONLY)
# Every resource file defines the same static tables: none joins a unity batch.
qt5_add_resources(tallyo_reports_rcc ${tallyo_reports_qrc})
set_source_files_properties(${tallyo_reports_rcc} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(tallyocore PRIVATE ${tallyo_reports_rcc})

# The HTML template archives, compiled in under ":/Reports/Html/".
set(tallyo_html_src ${PROJECT_SOURCE_DIR}/resources/reports/html)
set(tallyo_html_out ${PROJECT_BINARY_DIR}/reports/html)
file(MAKE_DIRECTORY ${tallyo_html_out})
file(GLOB_RECURSE tallyo_html_inputs CONFIGURE_DEPENDS ${tallyo_html_src}/*)
set(tallyo_html_archives
  ${tallyo_html_out}/htmRpt_SessionSummary_xslt.zip
  ${tallyo_html_out}/htmRpt_StudentSummary_xslt.zip
  ${tallyo_html_out}/htmRpt_OverallSummary_xslt.zip)
add_custom_command(OUTPUT ${tallyo_html_archives}
  COMMAND ${CMAKE_COMMAND} -DSRC=${tallyo_html_src} -DDST=${tallyo_html_out}
          -P ${tallyo_html_src}/packhtml.cmake
  DEPENDS ${tallyo_html_inputs}
  COMMENT "Packing the HTML report templates")

set(tallyo_html_qrc ${tallyo_html_out}/htmlreports.qrc)
set(tallyo_html_qrc_text "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/Reports/Html\">\n")
foreach(archive ${tallyo_html_archives})
  get_filename_component(archive_name ${archive} NAME)
  string(APPEND tallyo_html_qrc_text "    <file alias=\"${archive_name}\">${archive}</file>\n")
endforeach()
string(APPEND tallyo_html_qrc_text "  </qresource>\n</RCC>\n")
file(WRITE ${tallyo_html_qrc}.in "${tallyo_html_qrc_text}")
configure_file(${tallyo_html_qrc}.in ${tallyo_html_qrc} COPYONLY)
qt5_add_resources(tallyo_html_rcc ${tallyo_html_qrc})
set_source_files_properties(${tallyo_html_rcc} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(tallyocore PRIVATE ${tallyo_html_rcc})
