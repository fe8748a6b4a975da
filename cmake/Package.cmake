# The Debian package (scripts/package): CPack's DEB generator over the install rules, with the
# files a desktop and Debian's tools look for besides the program.
if(WIN32)
  return()
endif()
set(QX_HOMEPAGE "https://quorvex.example.org")
set(QX_APPSTREAM_ID "org.example.quorvex")
set(QX_MAINTAINER_MAIL "maintainers@quorvex.example.org")
# The day the package is made; SOURCE_DATE_EPOCH pins it for a reproducible package.
string(TIMESTAMP QX_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP QX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(_in ${CMAKE_SOURCE_DIR}/resources/package)
set(_out ${CMAKE_BINARY_DIR}/package)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvex)
configure_file(${_in}/quorvex.metainfo.xml.in ${_out}/${QX_APPSTREAM_ID}.metainfo.xml @ONLY)
foreach(_f quorvex.1 copyright changelog)
  configure_file(${_in}/${_f} ${_out}/${_f} @ONLY)
endforeach()

install(FILES ${_out}/${QX_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${_out}/copyright ${CMAKE_SOURCE_DIR}/resources/fonts/OFL.txt
              ${CMAKE_SOURCE_DIR}/resources/img/LICENSE-tabler.txt DESTINATION ${_doc})
# The icon at the usual sizes, the manual page and the changelog, made while installing.
install(CODE "
  set(QX_SVG \"${CMAKE_SOURCE_DIR}/resources/skin/icon.svg\")
  set(QX_MADE \"${_out}\")
  set(QX_DATA \"${CMAKE_INSTALL_DATAROOTDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/PackageFiles.cmake\")
")

# CPack would first bring every target up to date, tests and benchmarks included (tens of seconds
# even when nothing changed); scripts/package builds the program alone before it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "The Quorvex developers <${QX_MAINTAINER_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QX_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for a publisher's online courses")
# CPack puts the summary before it and indents the lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvex keeps the learner's library of courses, shows each course as segments
of video, audio, article and exam items, fetches the media while it plays
them, queues downloads for a nightly window, runs timed exams and reports
progress back to the publisher. It keeps what was watched, shows captions with
a clickable transcript and keeps timestamped notes.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links come from dpkg-shlibdeps; Qt loads these at run time: the
# SQLite driver of the store, and the audio output (PulseAudio or ALSA).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, libqt5multimedia5-plugins")
# Without them the program still runs: Qt's own words in the four languages, WebP pictures,
# and the OpenGL video surface on the GPU.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, qt5-image-formats-plugins, libgl1-mesa-dri")
include(CPack)

# Bound at start, as Debian links its programs (lintian's hardening-no-bindnow).
target_link_options(quorvex PRIVATE -Wl,-z,relro,-z,now)
