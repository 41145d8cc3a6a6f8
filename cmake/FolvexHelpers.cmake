# Adds every direct sub-folder of the current folder that has a CMakeLists.txt,
# so that new components do not have to edit a shared list.
function(folvex_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with ctest; tests run headless and log to stderr, which
# ctest keeps, rather than into files under /tmp.
function(folvex_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_SOURCES MATCHES "main\\.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GLOG_logtostderr=1" TIMEOUT ${FOLVEX_TEST_TIMEOUT})
endfunction()

# Registers a static library under application/ as part of the folvex executable.
function(folvex_app_component target)
  set_property(GLOBAL APPEND PROPERTY FOLVEX_APP_COMPONENTS ${target})
endfunction()

# Installs every shared library and loadable module built under the given source folders (their
# sub-folders included) into the program's private library folder, where the installed
# executable's RUNPATH looks and where a library loads its modules from.
function(folvex_install_shared_libraries)
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${target} LIBRARY DESTINATION ${FOLVEX_INSTALL_LIBDIR})
      endif()
    endforeach()
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    folvex_install_shared_libraries(${children})
  endforeach()
endfunction()

# Publishes the headers of the current folder (a room) to the target and to those that link it
# as "<room>/Header.h", and with BY_NAME also as "Header.h", without opening anything beside them:
# the target's include root holds links to this room's own headers only. Headers of a sub-folder
# that is a room of its own (a target of its own) stay out, so that a header of the room cannot
# be reached by a path running through it, and a back-reference fails to compile. The links are
# laid out once every room is known (at the end of the configure run) and follow added or
# removed headers on the next build. An interface library (headers only) publishes them to those
# that link it.
function(folvex_room_headers target)
  cmake_parse_arguments(ARG "BY_NAME" "" "" ${ARGN})
  get_filename_component(room ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/rooms/${target})
  file(MAKE_DIRECTORY ${root}/${room})
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
  if(ARG_BY_NAME)
    target_include_directories(${target} ${scope} ${root}/${room})
  endif()
  set_property(GLOBAL APPEND PROPERTY FOLVEX_ROOMS "${target}=${CMAKE_CURRENT_SOURCE_DIR}")
  get_property(deferred GLOBAL PROPERTY FOLVEX_ROOMS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY FOLVEX_ROOMS_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _folvex_lay_out_rooms)
  endif()
endfunction()

# Links every room's headers into its include root (see folvex_room_headers) and writes the
# list of rooms for the include check (tests/rooms).
function(_folvex_lay_out_rooms)
  get_property(rooms GLOBAL PROPERTY FOLVEX_ROOMS)
  set(dirs "")
  foreach(entry IN LISTS rooms)
    string(REGEX REPLACE "^[^=]*=" "" dir "${entry}")
    list(APPEND dirs ${dir})
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/rooms/rooms.txt "${dirs}")
  foreach(entry IN LISTS rooms)
    string(REGEX REPLACE "=.*$" "" target "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" dir "${entry}")
    get_filename_component(room ${dir} NAME)
    set(staged ${CMAKE_BINARY_DIR}/rooms/${target}/${room})
    file(REMOVE_RECURSE ${staged})
    file(MAKE_DIRECTORY ${staged})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.h)
    foreach(header IN LISTS headers)
      _folvex_in_nested_room(inside ${dir} ${dir}/${header} "${dirs}")
      if(NOT inside)
        get_filename_component(folder ${staged}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${dir}/${header} ${staged}/${header} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# Sets out to TRUE when path lies in a room nested inside the room at dir.
function(_folvex_in_nested_room out dir path dirs)
  set(${out} FALSE PARENT_SCOPE)
  foreach(other IN LISTS dirs)
    string(FIND "${other}/" "${dir}/" at_room)
    string(FIND "${path}" "${other}/" at_path)
    if(NOT other STREQUAL dir AND at_room EQUAL 0 AND at_path EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
