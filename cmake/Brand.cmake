# Turns brand/<QX_BRAND>.json into the one generated header Brand.h.
set(QX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(_brand_file ${CMAKE_SOURCE_DIR}/brand/${QX_BRAND}.json)
if(NOT EXISTS ${_brand_file})
  message(FATAL_ERROR "no build settings record ${_brand_file}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_brand_file})
file(READ ${_brand_file} _brand)

set(_fields "")
foreach(_key publisher site app content lang accent sidebar heading text highlight highlightText
             submit warning handleStart handleEnd link iconVariant languages)
  string(JSON _value GET "${_brand}" ${_key})
  string(APPEND _fields "    inline constexpr const char* ${_key} = \"${_value}\";\n")
endforeach()

# A brand may trust one extra CA file, read at start when present (the demo trusts the
# stand-in publisher's own CA in the repository's .demo folder); empty otherwise.
string(JSON _ca ERROR_VARIABLE _no_ca GET "${_brand}" extraCa)
set(QX_BRAND_CA_FILE "")
if(NOT _no_ca AND _ca)
  string(REPLACE "@SOURCE_DIR@" "${CMAKE_SOURCE_DIR}" QX_BRAND_CA_FILE "${_ca}")
endif()
string(APPEND _fields "    inline constexpr const char* extraCa = \"${QX_BRAND_CA_FILE}\";\n")

file(CONFIGURE OUTPUT ${QX_GENERATED_DIR}/Brand.h CONTENT
"// Generated from brand/${QX_BRAND}.json; edit that file instead.
#pragma once

namespace Brand {
${_fields}}
")
