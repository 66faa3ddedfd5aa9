# SPDX-License-Identifier: MIT
# Read by cpack before it makes a package: every file of the package gets
# the time of the sources' last commit (SOURCE_DATE_EPOCH), not the time of
# the build, so that one commit gives the same package wherever and whenever
# it is built. A SOURCE_DATE_EPOCH already set is kept; outside a git
# checkout the files keep their own times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(GLYPHDESK_GIT git)
  if(GLYPHDESK_GIT)
    execute_process(COMMAND ${GLYPHDESK_GIT} -C "${CPACK_GLYPHDESK_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
      RESULT_VARIABLE git_result)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    endif()
  endif()
endif()
