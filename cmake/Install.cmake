# What an installation holds, all at paths relative to its prefix so that it
# can be moved as a whole: the programs here, the data (data/) and the manual
# pages (man/) where they are made.
install(TARGETS woundmap twinfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What Debian asks of every package's documentation folder: the copyright
# notice and the changelog, gzipped as it is read there. The changelog is
# gzipped without a name or time inside, so that it comes out the same bytes
# each build.
if(NOT WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
                 ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  skintools_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
                ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Shell completion, where bash-completion looks for a command's: one script,
# under each program's name.
if(NOT WIN32)
  foreach(program woundmap twinfold)
    install(FILES ${PROJECT_SOURCE_DIR}/completions/skintools.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
  endforeach()
endif()
