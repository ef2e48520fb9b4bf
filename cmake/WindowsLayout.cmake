# The Windows release: one folder that runs from wherever it is unpacked.
# woundmap.exe, twinfold.exe and woundmap.pak side by side (woundmap finds the
# archive beside itself first), the sample skin in sample\, and a README for
# users of cmd and PowerShell. `make package-windows` packs it as a ZIP file.
# The data is installed here rather than by data/, whose rules are for the
# POSIX layout.
set(CMAKE_INSTALL_BINDIR .)
set(CMAKE_INSTALL_DOCDIR .)
install(FILES ${CMAKE_BINARY_DIR}/bin/woundmap.pak DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/data/head_sample.tga ${CMAKE_BINARY_DIR}/data/body_sample.tga
              ${CMAKE_BINARY_DIR}/data/legs_sample.tga DESTINATION sample)
# With the zip's own folder name in its commands, and with CR LF line ends,
# as Notepad and every Windows editor expect.
configure_file(${PROJECT_SOURCE_DIR}/data/README-Windows.txt.in ${CMAKE_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME skintools-${PROJECT_VERSION}-win64)
