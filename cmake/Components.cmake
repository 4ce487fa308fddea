# A component is one source folder built as an OBJECT library; a layer
# (tavolin, kalvex, native, ...) is the static library made of its components.
# Sources are globbed so that a new file needs no edit here.

set(ORTH_WARNINGS -Wall -Wextra -Werror)

# orth_layer(NAME DIR folder [DEPS targets...] [PRIVATE_DEPS targets...])
# PRIVATE_DEPS are seen by the layer's own sources but not by its users.
# Headers of a layer are included by their path from the top ("core/model/Surface.h").
# Each layer sees only its own folder and those of the layers it depends on: the
# folder is exposed through a link in a per-layer include directory.
function(orth_layer name)
  cmake_parse_arguments(L "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(inc ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${inc})
  if(NOT EXISTS ${inc}/${L_DIR})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${L_DIR} ${inc}/${L_DIR} SYMBOLIC)
  endif()
  add_library(${name} STATIC)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${name} PUBLIC ${inc})
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
  if(L_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY ORTH_PRIVATE_DEPS "${L_PRIVATE_DEPS}")
  set_property(TARGET ${name} PROPERTY ORTH_DEPS "${L_DEPS}")
  # An empty static library needs at least one source.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_layer.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// layer anchor\n")
  endif()
  target_sources(${name} PRIVATE ${stub})
endfunction()

# orth_component(LAYER folder) : adds folder/*.cpp (not recursive) to LAYER.
function(orth_component layer folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" cname "${layer}_${folder}")
  add_library(${cname} OBJECT ${srcs})
  target_compile_options(${cname} PRIVATE ${ORTH_WARNINGS})
  get_property(private_deps TARGET ${layer} PROPERTY ORTH_PRIVATE_DEPS)
  get_property(deps TARGET ${layer} PROPERTY ORTH_DEPS)
  # The layer's own link list holds $<LINK_ONLY:...> entries for its private
  # dependencies, which only a link step can read; name the dependencies directly.
  target_link_libraries(${cname} PUBLIC ${deps} ${private_deps})
  target_include_directories(${cname} PUBLIC $<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>)
  target_sources(${layer} PRIVATE $<TARGET_OBJECTS:${cname}>)
endfunction()

# orth_test(NAME folder LIBS...) : one GoogleTest binary from tests/<folder>/*.cpp.
function(orth_test name folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${ORTH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/support)
  # Test discovery flattens a property's list, so only one environment entry gets
  # through; the build folder reaches the tests as a definition instead.
  target_compile_definitions(${name} PRIVATE ORTH_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder}
    PROPERTIES ENVIRONMENT "ORTH_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# Plug-in bundles: NAME.plugin/ with its library and Resources/.
include(${CMAKE_CURRENT_LIST_DIR}/PluginBundle.cmake)
