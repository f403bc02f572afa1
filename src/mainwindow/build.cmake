# The designer forms' generated headers (ui_mainwindow.h, ui_aboutapp.h) are
# visible to the tests, which check the forms on their own.
target_include_directories(tallyocore PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/tallyocore_autogen/include)

# Interface translations: the catalogues in resources/translations become
# .qm files at build time and are compiled into the library under
# ":/translations/", together with Qt's own Portuguese texts.
# Each subsystem keeps its own catalogue (<name>_pt_BR.ts), so windows can be
# added side by side; lrelease merges them into one TallyoLite_pt_BR.qm.
file(GLOB TALLYO_PT_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*_pt_BR.ts)
set(TALLYO_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${TALLYO_QM_DIR})
set(TALLYO_QM_FILES ${TALLYO_QM_DIR}/TallyoLite_en.qm ${TALLYO_QM_DIR}/TallyoLite_pt_BR.qm)
add_custom_command(OUTPUT ${TALLYO_QM_DIR}/TallyoLite_en.qm
  COMMAND Qt5::lrelease -silent ${PROJECT_SOURCE_DIR}/resources/translations/TallyoLite_en.ts
          -qm ${TALLYO_QM_DIR}/TallyoLite_en.qm
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/TallyoLite_en.ts
  VERBATIM)
add_custom_command(OUTPUT ${TALLYO_QM_DIR}/TallyoLite_pt_BR.qm
  COMMAND Qt5::lrelease -silent ${TALLYO_PT_TS_FILES} -qm ${TALLYO_QM_DIR}/TallyoLite_pt_BR.qm
  DEPENDS ${TALLYO_PT_TS_FILES}
  VERBATIM)

set(TALLYO_QRC_ENTRIES "")
foreach(qm ${TALLYO_QM_FILES})
  get_filename_component(qm_name ${qm} NAME)
  string(APPEND TALLYO_QRC_ENTRIES "    <file alias=\"${qm_name}\">${qm}</file>\n")
endforeach()

find_file(TALLYO_QT_PT_QM qtbase_pt_BR.qm PATHS /usr/share/qt5/translations NO_DEFAULT_PATH)
if(TALLYO_QT_PT_QM)
  list(APPEND TALLYO_QM_FILES ${TALLYO_QT_PT_QM})
  string(APPEND TALLYO_QRC_ENTRIES "    <file alias=\"qt_pt.qm\">${TALLYO_QT_PT_QM}</file>\n")
else()
  message(STATUS "Qt's Portuguese translations not found (package qttranslations5-l10n)")
endif()

set(TALLYO_TRANSLATIONS_QRC ${CMAKE_CURRENT_BINARY_DIR}/translations.qrc)
file(WRITE ${TALLYO_TRANSLATIONS_QRC}.in
  "<RCC>\n  <qresource prefix=\"/translations\">\n${TALLYO_QRC_ENTRIES}  </qresource>\n</RCC>\n")
configure_file(${TALLYO_TRANSLATIONS_QRC}.in ${TALLYO_TRANSLATIONS_QRC} COPYONLY)

set(TALLYO_TRANSLATIONS_CPP ${CMAKE_CURRENT_BINARY_DIR}/qrc_translations.cpp)
add_custom_command(OUTPUT ${TALLYO_TRANSLATIONS_CPP}
  COMMAND Qt5::rcc --name translations --output ${TALLYO_TRANSLATIONS_CPP} ${TALLYO_TRANSLATIONS_QRC}
  DEPENDS ${TALLYO_TRANSLATIONS_QRC} ${TALLYO_QM_FILES}
  COMMENT "Compiling the interface translations"
  VERBATIM)
# Like every resource file, it defines the same static tables as the others.
set_source_files_properties(${TALLYO_TRANSLATIONS_CPP} PROPERTIES GENERATED ON SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(tallyocore PRIVATE ${TALLYO_TRANSLATIONS_CPP})
