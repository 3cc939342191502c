# What `cmake --install` puts where, and the packages cpack makes of it
# (scripts/package.sh makes both):
#   Linux:   lotvista_<version>_amd64.deb: the four programs in bin/, their man
#            pages in share/man/man1/, the copyright file, README and examples in
#            share/doc/lotvista/, the page in share/lotvista/lotvista.html.
#   Windows: LotVista-<version>-win64.zip, one folder LotVista-<version>-win64 with
#            the four .exe files, LotVista.html (the page), README.txt (the README's
#            opening and its section "On Windows"), LICENSE.txt, examples/, and docs/
#            with the man pages as text and the example charts.
# The page is built apart (scripts/web.sh); LOTVISTA_PAGE names it.
include(GNUInstallDirs)
set(pages lotvista lotvista-chart lotvista-design lotvista-standard)
set(LOTVISTA_PAGE "" CACHE FILEPATH "The page, lotvista.html, built by scripts/web.sh, to install beside the programs")

if(WIN32)
  install(TARGETS lotvista lotvista-chart lotvista-design lotvista-standard RUNTIME DESTINATION .)
  # README.txt is the README's opening paragraph and its section "On Windows" (the
  # one place that says how the zip is used), as plain text with CR LF line ends.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  string(FIND "${readme}" "\n## " first_section)
  string(SUBSTRING "${readme}" 0 ${first_section} opening)
  string(REGEX REPLACE "^# LotVista\n\n([^\n]*(\n[^\n]+)*).*" "\\1" opening "${opening}")
  string(FIND "${readme}" "\n## On Windows\n" windows_start)
  if(windows_start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"On Windows\" for the zip's README.txt")
  endif()
  math(EXPR windows_start "${windows_start} + 15")
  string(SUBSTRING "${readme}" ${windows_start} -1 windows)
  string(FIND "${windows}" "\n## " windows_end)
  string(SUBSTRING "${windows}" 0 ${windows_end} windows)
  string(REPLACE "`" "" windows_text "LotVista ${PROJECT_VERSION} for Windows\n\n${opening}\n${windows}")
  string(REPLACE "\n" "\r\n" windows_text "${windows_text}")
  file(WRITE ${CMAKE_BINARY_DIR}/README.txt "${windows_text}")
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  if(LOTVISTA_PAGE)
    install(FILES ${LOTVISTA_PAGE} DESTINATION . RENAME LotVista.html)
  endif()
  install(FILES examples/plan80.in examples/one125.in DESTINATION examples)
  install(FILES docs/plan80.svg docs/side_by_side.svg docs/standard_plans.svg docs/lots.svg docs/isolated_lot.svg docs/scheme.svg docs/page.png
    docs/page-design.png DESTINATION docs)
  find_program(LOTVISTA_GROFF groff)
  if(LOTVISTA_GROFF)
    foreach(page ${pages})
      add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.txt
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${LOTVISTA_GROFF} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/man/${page}.1 > ${CMAKE_BINARY_DIR}/man/${page}.txt
        DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 VERBATIM)
      list(APPEND text_pages ${CMAKE_BINARY_DIR}/man/${page}.txt)
    endforeach()
    add_custom_target(man_pages_as_text ALL DEPENDS ${text_pages})
    install(FILES ${text_pages} DESTINATION docs)
  else()
    message(STATUS "groff not found (Debian package groff-base): the man pages are left out of the Windows package")
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "LotVista-${PROJECT_VERSION}-win64")
else()
  install(TARGETS lotvista lotvista-chart lotvista-design lotvista-standard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Man pages and the changelog go compressed, as Debian's policy has them; -n keeps
  # the bytes the same from build to build.
  find_program(LOTVISTA_GZIP gzip REQUIRED)
  set(compressed)
  foreach(source ${pages} changelog)
    if(source STREQUAL "changelog")
      set(from ${PROJECT_SOURCE_DIR}/packaging/changelog)
      set(to ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
    else()
      set(from ${PROJECT_SOURCE_DIR}/man/${source}.1)
      set(to ${CMAKE_BINARY_DIR}/man/${source}.1.gz)
    endif()
    get_filename_component(folder ${to} DIRECTORY)
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${LOTVISTA_GZIP} -9n -c ${from} > ${to}
      DEPENDS ${from} VERBATIM)
    list(APPEND compressed ${to})
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})
  foreach(page ${pages})
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  install(FILES packaging/copyright README.md ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lotvista)
  # The README's pictures, where its links find them.
  install(FILES docs/plan80.svg docs/side_by_side.svg docs/standard_plans.svg docs/lots.svg docs/isolated_lot.svg docs/scheme.svg docs/page.png
    docs/page-design.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(FILES examples/plan80.in examples/one125.in DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  if(LOTVISTA_PAGE)
    install(FILES ${LOTVISTA_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lotvista)
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME lotvista)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  # Depends is computed from the programs' shared libraries (dpkg-shlibdeps).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_NAME LotVista)
set(CPACK_PACKAGE_VENDOR "The LotVista developers")
set(CPACK_PACKAGE_CONTACT "The LotVista developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OC curves of trinomial acceptance sampling plans, for teaching")
set(CPACK_PACKAGE_DESCRIPTION "A console tool for teaching acceptance sampling: evaluate one-,
two- and three-stage trinomial sampling plans at incoming nonconformance
percentages (lotvista), draw their exact OC curves, risk points and average
sample number (lotvista-chart), design the smallest plans for a producer's and
a consumer's risk (lotvista-design), and look up the standard's plans and
evaluate them as trinomial plans (lotvista-standard); with a page for a web
browser that does the same.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
include(CPack)
