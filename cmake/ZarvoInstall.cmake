# Zarvo as an installed Linux desktop program (GNUInstallDirs, any prefix):
#   bin/zarvo, bin/zarvo-cli
#   lib/zarvo/libzarvo.so          the solver library, private to the program
#   share/zarvo/{guide,examples,languages}
#   share/{applications,metainfo,mime/packages,icons/hicolor}, man1, bash completion
# The programs find their library and files relative to their own folder, so the install
# can be moved (DESTDIR, another prefix). The build tree mirrors share/zarvo beside bin.
include(GNUInstallDirs)

set(ZARVO_INSTALL_LIBRARYDIR "${CMAKE_INSTALL_LIBDIR}/zarvo")
set(ZARVO_INSTALL_SHAREDDIR "${CMAKE_INSTALL_DATADIR}/zarvo")
file(RELATIVE_PATH ZARVO_LIBRARY_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBDIR}/zarvo")
file(RELATIVE_PATH ZARVO_SHARED_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/zarvo")
# Only the file that knows the layout is compiled with it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/core/settings/folders.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}/src/core
  PROPERTIES COMPILE_DEFINITIONS
  "ZARVO_LIBRARY_FROM_PROGRAM=\"${ZARVO_LIBRARY_FROM_PROGRAM}\";ZARVO_SHARED_FROM_PROGRAM=\"${ZARVO_SHARED_FROM_PROGRAM}\"")
cmake_path(ABSOLUTE_PATH ZARVO_SHARED_FROM_PROGRAM BASE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
           NORMALIZE OUTPUT_VARIABLE ZARVO_BUILD_SHAREDDIR)
set(ZARVO_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

# --- The user guide: docs/guide/*.md into HTML pages --------------------------------------
# python3-markdown is Debian's; /usr/bin comes before other interpreters on the path.
find_program(ZARVO_PYTHON3 NAMES python3 HINTS /usr/bin)
set(ZARVO_GUIDE_BUILT OFF)
if(ZARVO_PYTHON3)
  execute_process(COMMAND "${ZARVO_PYTHON3}" -c "import markdown"
                  RESULT_VARIABLE ZARVO_MARKDOWN_MISSING OUTPUT_QUIET ERROR_QUIET)
endif()
if(ZARVO_PYTHON3 AND NOT ZARVO_MARKDOWN_MISSING)
  file(GLOB ZARVO_GUIDE_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide/*.md)
  file(GLOB ZARVO_GUIDE_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide/images/*)
  set(ZARVO_GUIDE_HTML "")
  foreach(page ${ZARVO_GUIDE_PAGES})
    get_filename_component(stem ${page} NAME_WE)
    list(APPEND ZARVO_GUIDE_HTML "${ZARVO_BUILD_SHAREDDIR}/guide/${stem}.html")
  endforeach()
  add_custom_command(
    OUTPUT ${ZARVO_GUIDE_HTML}
    COMMAND "${ZARVO_PYTHON3}" ${CMAKE_SOURCE_DIR}/scripts/build_guide.py
            ${CMAKE_SOURCE_DIR}/docs/guide "${ZARVO_BUILD_SHAREDDIR}/guide" "${ZARVO_VERSION_TEXT}"
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/build_guide.py ${ZARVO_GUIDE_PAGES} ${ZARVO_GUIDE_IMAGES}
    COMMENT "Building the user guide")
  add_custom_target(zarvo_guide ALL DEPENDS ${ZARVO_GUIDE_HTML})
  set(ZARVO_GUIDE_BUILT ON)
  install(DIRECTORY "${ZARVO_BUILD_SHAREDDIR}/guide" DESTINATION ${ZARVO_INSTALL_SHAREDDIR})
else()
  message(WARNING "python3-markdown not found: the user guide is not built "
                  "(scripts/install-deps.sh installs it)")
endif()

# --- zarvo-cli's manual page and bash completion, written by the program itself ----------
add_custom_command(
  OUTPUT ${ZARVO_GENERATED_DIR}/zarvo-cli.1 ${ZARVO_GENERATED_DIR}/zarvo-cli.bash
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARVO_GENERATED_DIR}
  COMMAND zarvo-cli --man-page > ${ZARVO_GENERATED_DIR}/zarvo-cli.1
  COMMAND zarvo-cli --bash-completion > ${ZARVO_GENERATED_DIR}/zarvo-cli.bash
  DEPENDS zarvo-cli
  COMMENT "Writing the manual page and bash completion of zarvo-cli")
add_custom_target(zarvo_cli_reference ALL
                  DEPENDS ${ZARVO_GENERATED_DIR}/zarvo-cli.1 ${ZARVO_GENERATED_DIR}/zarvo-cli.bash)

# --- The translations: languages/*.po and the template, where the programs look for them -
file(GLOB ZARVO_LANGUAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/languages/*.po
     ${CMAKE_SOURCE_DIR}/languages/zarvo.pot)
set(ZARVO_BUILT_LANGUAGE_FILES)
foreach(po ${ZARVO_LANGUAGE_FILES})
  get_filename_component(name ${po} NAME)
  set(built "${ZARVO_BUILD_SHAREDDIR}/languages/${name}")
  add_custom_command(OUTPUT ${built} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${po} ${built}
                     DEPENDS ${po})
  list(APPEND ZARVO_BUILT_LANGUAGE_FILES ${built})
endforeach()
add_custom_target(zarvo_languages ALL DEPENDS ${ZARVO_BUILT_LANGUAGE_FILES})

# --- Install rules ------------------------------------------------------------------------
install(TARGETS zarvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zarvo LIBRARY DESTINATION ${ZARVO_INSTALL_LIBRARYDIR})
install(FILES ${CMAKE_SOURCE_DIR}/examples/example.pbn DESTINATION ${ZARVO_INSTALL_SHAREDDIR}/examples)
if(EXISTS ${CMAKE_SOURCE_DIR}/languages)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/languages DESTINATION ${ZARVO_INSTALL_SHAREDDIR})
endif()
install(FILES ${ZARVO_GENERATED_DIR}/zarvo-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZARVO_GENERATED_DIR}/zarvo-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zarvo-cli)

if(TARGET zarvo_program)
  install(TARGETS zarvo_program RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarvo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.zarvo.Zarvo.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.zarvo.Zarvo.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarvo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarvo.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/zarvo.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# --- The Debian package: cpack -G DEB (scripts/build-deb.sh) -------------------------------
set(CPACK_PACKAGE_NAME zarvo)
set(CPACK_PACKAGE_VENDOR "Zarvo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "view, replay and analyse contract-bridge deals double-dummy")
set(CPACK_PACKAGE_DESCRIPTION
    "Zarvo opens PBN and LIN files of bridge deals into SQLite deal databases, shows and replays "
    "every deal, and analyses it double-dummy with its own solver library: the DD table, par, "
    "and the value of every playable card. zarvo-cli runs the same operations for scripts.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Zarvo developers <zarvo@localhost.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, with their versions, come from dpkg-shlibdeps; the list
# names them too, with the Qt platform plugins that no library links.
find_program(ZARVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZARVO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6printsupport6, qt6-qpa-plugins, libsqlite3-0, libcurl4, libxml2, libzip4, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_GENERATOR DEB)
include(CPack)

# --- Tests of the installed tree ----------------------------------------------------------
if(ZARVO_BUILD_TESTS AND TARGET zarvo_program AND ZARVO_GUIDE_BUILT)
  add_test(NAME install.tree
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(install.tree PROPERTIES TIMEOUT 120)
endif()
if(TARGET help_window_test AND TARGET zarvo_guide)
  add_dependencies(help_window_test zarvo_guide)
endif()
