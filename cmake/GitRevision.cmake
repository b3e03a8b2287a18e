# Writes OUT (a header) with the project version and the git revision of SOURCE_DIR, rewritten
# only when it changes. Runs at every build (app/CMakeLists.txt), so a new commit shows in
# `deepquad --version` without a reconfigure; a tree without git (an unpacked tarball) says "unknown".
set(revision "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  # Only this tree's own repository: a tarball unpacked inside another checkout is not that one.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" src)
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND out AND top STREQUAL src)
    set(revision ${out})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE dirty RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0 AND dirty)
      set(revision "${revision}-modified")
    endif()
  endif()
endif()
set(text "#pragma once\n// Generated at build time by cmake/GitRevision.cmake.\n#define DQ_VERSION \"${VERSION}\"\n#define DQ_GIT_REVISION \"${revision}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
