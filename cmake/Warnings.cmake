# Warnings as errors on our own targets only; third-party headers come in as SYSTEM.
function(dq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc 12 reports false positives in <variant>/<functional> at -O2.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-dangling-reference)
  endif()
endfunction()
