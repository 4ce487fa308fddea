# orth_plugin_bundle(TARGET NAME name SOURCES files... [LIBS targets...] [RESOURCES files...]
#                    [RESOURCE_TARGETS targets...] [DIR folder] [EXPORTS map])
# Builds NAME.plugin/ (in DIR, the top of the build tree by default): NAME.so, which
# exports EntryFI and nothing else (or what the version script EXPORTS names), and
# Resources/ with copies of the given files.
# RESOURCE_TARGETS are the targets that make generated resource files.
set(ORTH_PLUGIN_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/PluginExports.map)

function(orth_plugin_bundle target)
  cmake_parse_arguments(B "" "NAME;DIR;EXPORTS" "SOURCES;LIBS;RESOURCES;RESOURCE_TARGETS" ${ARGN})
  if(NOT B_DIR)
    set(B_DIR ${CMAKE_BINARY_DIR})
  endif()
  if(NOT B_EXPORTS)
    set(B_EXPORTS ${ORTH_PLUGIN_EXPORTS})
  endif()
  set(bundle ${B_DIR}/${B_NAME}.plugin)
  add_library(${target} MODULE ${B_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${B_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${bundle}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${B_EXPORTS})
  target_compile_options(${target} PRIVATE ${ORTH_WARNINGS})
  target_link_libraries(${target} PRIVATE ${B_LIBS})
  target_link_options(${target} PRIVATE -Wl,--version-script=${B_EXPORTS})
  # Sanitizer and coverage runtimes live in the host program, not in the module.
  if(NOT ORTH_SANITIZE AND NOT ORTH_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set(copies "")
  foreach(file ${B_RESOURCES})
    get_filename_component(name ${file} NAME)
    add_custom_command(
      OUTPUT ${bundle}/Resources/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${bundle}/Resources/${name}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND copies ${bundle}/Resources/${name})
  endforeach()
  add_custom_target(${target}_resources DEPENDS ${copies})
  if(B_RESOURCE_TARGETS)
    add_dependencies(${target}_resources ${B_RESOURCE_TARGETS})
  endif()
  add_dependencies(${target} ${target}_resources)
  set_property(TARGET ${target} PROPERTY ORTH_BUNDLE_DIR ${bundle})
endfunction()
