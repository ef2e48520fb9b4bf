# Gives a target the generated header <command>/version.h with the program's
# version, banner title and --version line.
function(skintools_tool_version target command display_name version)
  set(TOOL_NAMESPACE ${command})
  set(TOOL_COMMAND ${command})
  set(TOOL_DISPLAY_NAME ${display_name})
  set(TOOL_VERSION ${version})
  set(generated ${CMAKE_BINARY_DIR}/generated)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/tool_version.h.in
                 ${generated}/${command}/version.h @ONLY)
  target_include_directories(${target} PUBLIC ${generated})
endfunction()

# On Windows, gives a program the application manifest cmake/program.manifest.
function(skintools_program_manifest target)
  if(NOT WIN32)
    return()
  endif()
  set(SKINTOOLS_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/program.manifest)
  set(rc ${CMAKE_BINARY_DIR}/generated/program_manifest.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program_manifest.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${SKINTOOLS_MANIFEST})
endfunction()
