# Compiles resources/i18n/<Language>.ts with lrelease and embeds each as ":/qm/<Language>".
file(GLOB QX_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/i18n/*.ts)
set(QX_QM_DIR ${CMAKE_BINARY_DIR}/qm)
set(_qrc_entries "")
set(_qm_files "")
foreach(_ts ${QX_TS_FILES})
  get_filename_component(_lang ${_ts} NAME_WE)
  set(_qm ${QX_QM_DIR}/${_lang}.qm)
  add_custom_command(OUTPUT ${_qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_QM_DIR}
    COMMAND Qt5::lrelease -silent ${_ts} -qm ${_qm}
    DEPENDS ${_ts} VERBATIM)
  list(APPEND _qm_files ${_qm})
  string(APPEND _qrc_entries "    <file alias=\"${_lang}\">${_qm}</file>\n")
endforeach()
set(QX_CATALOGUE_QRC ${QX_QM_DIR}/catalogues.qrc)
file(CONFIGURE OUTPUT ${QX_CATALOGUE_QRC} CONTENT
"<RCC>\n  <qresource prefix=\"/qm\">\n${_qrc_entries}  </qresource>\n</RCC>\n")
add_custom_target(qx_catalogues DEPENDS ${_qm_files})
set_source_files_properties(${QX_CATALOGUE_QRC} PROPERTIES OBJECT_DEPENDS "${_qm_files}")
