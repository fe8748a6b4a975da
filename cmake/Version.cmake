# The program version lives in project() alone; the code reads it from the generated Version.h.
if(PROJECT_VERSION_TWEAK STREQUAL "")
  message(FATAL_ERROR "project() must give a four-part version; the last part is the build number")
endif()
file(CONFIGURE OUTPUT ${QX_GENERATED_DIR}/Version.h CONTENT
"// Generated from project() in CMakeLists.txt; change the version there.
#pragma once

namespace Version {
    inline constexpr const char* text = \"${PROJECT_VERSION}\";
    // The last part, which every request to the publisher's servers carries.
    inline constexpr int build = ${PROJECT_VERSION_TWEAK};
}
")
