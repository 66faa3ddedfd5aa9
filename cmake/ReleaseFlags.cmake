# SPDX-License-Identifier: MIT
# The flags of every build that is installed or packaged: Debian's hardening
# (stack protector, _FORTIFY_SOURCE, format checks, full RELRO with
# BIND_NOW, PIE), taken from dpkg-buildflags where it exists, and file
# prefix maps, so that neither the sources' nor the build tree's place ends
# up in a program: two checkouts built in directories of other names give
# the same bytes.
#
# The sanitizer and fuzzing builds are tests only and keep their own flags:
# _FORTIFY_SOURCE's checked functions hide accesses from AddressSanitizer.

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Paths as the sources name them: the build tree first, as it may lie
# inside the sources (GCC tries the map given last first).
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")

# GLYPHDESK_HARDENED tells the package test whether to hold the programs to
# the hardening flags.
set(GLYPHDESK_HARDENED OFF)
if(GLYPHDESK_SANITIZE OR GLYPHDESK_TSAN OR GLYPHDESK_FUZZ)
  return()
endif()
set(GLYPHDESK_HARDENED ON)

# dpkg-buildflags' answer with every hardening feature on, or the same set
# where there is no dpkg. Its own prefix map names the directory it runs in
# and its -O and -g would override the build type's: those are left out.
set(hardening_compile -fstack-protector-strong -Wformat -Werror=format-security)
set(hardening_definitions -D_FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=|^-O|^-g")
    # PIE is CMake's to ask for, per target kind (CMAKE_POSITION_INDEPENDENT_CODE).
    list(FILTER flags EXCLUDE REGEX "^-f(no-)?PIE$|^-(no-)?pie$|specs=.*pie")
    set(flags_${kind} ${flags})
  endforeach()
  set(hardening_compile ${flags_CXXFLAGS})
  set(hardening_definitions ${flags_CPPFLAGS})
  set(hardening_link ${flags_LDFLAGS})
endif()
message(STATUS "Hardening: ${hardening_compile} ${hardening_definitions} ${hardening_link}")
add_compile_options(${hardening_compile})
# _FORTIFY_SOURCE works only where the compiler optimises; a Debug build
# would only warn about it.
foreach(flag ${hardening_definitions})
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
endforeach()
add_link_options(${hardening_link})
