# What an installation holds, all at paths relative to its prefix so that it
# can be moved as a whole: the programs here, the data (data/) and the manual
# pages (man/) where they are made.
install(TARGETS woundmap twinfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
