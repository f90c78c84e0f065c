# Writes build_id.hpp with the program's build as recordings name it: the version and
# the commit it was built from, and a hash of the uncommitted changes when there are
# any, so a recording made by other code is refused rather than played wrong.
# Run at every build; the header is rewritten only when the id changes.
set(id "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD WORKING_DIRECTORY ${SOURCE}
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    string(APPEND id "+${commit}")
    execute_process(COMMAND ${GIT_EXECUTABLE} diff HEAD --no-ext-diff -- src scenes WORKING_DIRECTORY ${SOURCE}
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(SHA1 changed "${changes}")
      string(SUBSTRING ${changed} 0 8 changed)
      string(APPEND id "-changed.${changed}")
    endif()
  endif()
endif()
set(text "#pragma once\n// Generated at build time by cmake/build_id.cmake.\ninline constexpr const char* kBuildId = \"${id}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
