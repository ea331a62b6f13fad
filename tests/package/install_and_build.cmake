# Installs the built library into a fresh prefix, builds the integration guide's C++ host against it with
# find_package(ComponentDialogs), runs it, and checks what a host must not be handed: a test toolkit linked
# into the library, headers private to it, test or benchmark frameworks needed to configure it as a subproject.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... [-DHOST_FLAGS=...] -P install_and_build.cmake
# HOST_FLAGS: the compiler and flags of the library's build (a sanitizer build's host must link the same way).
cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The command-line tool comes with the library; the host kit is an install component of its own.
if(NOT EXISTS ${prefix}/bin/component-dialogs)
  message(FATAL_ERROR "the command-line tool was not installed: no ${prefix}/bin/component-dialogs")
endif()
file(GLOB_RECURSE hostkit_files ${prefix}/*hostkit*)
if(hostkit_files)
  message(FATAL_ERROR "a plain install installed the host kit: ${hostkit_files}")
endif()
run("running the installed tool" ${prefix}/bin/component-dialogs --help)

file(GLOB_RECURSE libraries ${prefix}/*/libcomponentdialogs.so)
if(NOT libraries)
  message(FATAL_ERROR "no libcomponentdialogs.so under ${prefix}")
endif()
list(GET libraries 0 library)
run("ldd" ldd ${library})
if(run_output MATCHES "Qt6Test")
  message(FATAL_ERROR "the installed library links QtTest:\n${run_output}")
endif()

# The library exports what a host programs against, not its insides: no Impl of a form or control, no widget
# kind's adapter, none of the list, grid and selection operations its own dialogs use on their controls.
find_program(nm_program nm REQUIRED)
run("listing the exported symbols" ${nm_program} -DC --defined-only ${library})
set(exported "${run_output}")
foreach(inside "::Impl::" "forms::KindAdapter" "forms::Control::addItem(" "forms::Control::setFormatString(")
  string(FIND "${exported}" "${inside}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the installed library exports what is private to it: ${inside}")
  endif()
endforeach()
# What a host's translator and fonts reach of a form's controls.
foreach(reached "forms::Control::setCaption(" "forms::Control::setTabCaption(" "forms::Control::setToolTipText("
                "forms::Control::widget() const")
  string(FIND "${exported}" "${reached}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed library does not export ${reached}")
  endif()
endforeach()

foreach(private core/state.h dialogs/dialogtable.h forms/formimpl.h forms/controlimpl.h forms/widgets.h driver/session.h)
  if(EXISTS ${prefix}/include/ComponentDialogs/${private})
    message(FATAL_ERROR "a header private to the library was installed: ${private}")
  endif()
endforeach()

# The host kit's install component: its library, its public headers and its CMake targets.
run("installing the host kit" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component HostKit)
file(GLOB_RECURSE hostkit_libraries ${prefix}/*/libcomponentdialogs-hostkit.so)
if(NOT hostkit_libraries)
  message(FATAL_ERROR "no libcomponentdialogs-hostkit.so under ${prefix}")
endif()

# The installed headers are exactly the reviewed list.
file(STRINGS ${SOURCE_DIR}/tests/package/installed-headers.txt allowed REGEX "^[^#]")
file(GLOB_RECURSE installed RELATIVE ${prefix}/include/ComponentDialogs ${prefix}/include/ComponentDialogs/*)
foreach(header ${installed})
  if(NOT header IN_LIST allowed)
    message(FATAL_ERROR "installed but not in tests/package/installed-headers.txt: ${header}")
  endif()
endforeach()
foreach(header ${allowed})
  if(NOT header IN_LIST installed)
    message(FATAL_ERROR "in tests/package/installed-headers.txt but not installed: ${header}")
  endif()
endforeach()
file(GLOB outside RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT outside STREQUAL "ComponentDialogs")
  message(FATAL_ERROR "headers installed outside include/ComponentDialogs/: ${outside}")
endif()

# The C++ host of the integration guide, built against the installed package: it edits a data list and prints it.
run("configuring the guide's host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/docs/examples/cpp-host -B ${WORK_DIR}/guide-host
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HOST_FLAGS})
run("building the guide's host" ${CMAKE_COMMAND} --build ${WORK_DIR}/guide-host)
run("running the guide's host" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${WORK_DIR}/guide-host/example-host)
file(READ ${SOURCE_DIR}/docs/examples/cpp-host/example-host.out expected)
if(NOT run_output STREQUAL expected)
  message(FATAL_ERROR "the guide's host printed\n${run_output}\ninstead of\n${expected}")
endif()

# A host of the host kit, built against the installed ComponentDialogs::HostKit: it writes and opens a project.
run("configuring the host kit's host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/hostkit-host
    -B ${WORK_DIR}/hostkit-host -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HOST_FLAGS})
run("building the host kit's host" ${CMAKE_COMMAND} --build ${WORK_DIR}/hostkit-host)
run("running the host kit's host" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    ${WORK_DIR}/hostkit-host/hostkit-host ${WORK_DIR}/hostkit-home)
if(NOT run_output MATCHES "^project SAMPLE \\(SQLITE\\): components registered: [1-9][0-9]*\n$")
  message(FATAL_ERROR "the host kit's host printed\n${run_output}")
endif()

# As a subproject the library needs neither the test nor the benchmark framework, nor the host kit's SQLite.
run("configuring the host with the library as a subproject" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/docs/examples/cpp-host
    -B ${WORK_DIR}/subproject -G ${GENERATOR} -DCOMPONENTDIALOGS_SOURCE=${SOURCE_DIR} ${HOST_FLAGS}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON)
