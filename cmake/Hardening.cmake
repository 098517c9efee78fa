# The hardening a Debian package's programs are built with: a guard on the stack of every
# function with arrays or addresses taken, the checked forms of the C library's string and
# memory functions where the size is known at compile time, a format string that is not a
# literal made an error, position-independent programs, and the relocations resolved at
# start and the tables then made read-only (full RELRO with BIND_NOW).
#
# Not for the sanitizer build: the sanitizers check the same faults themselves, and the
# checked C functions hide some of their reports. _FORTIFY_SOURCE does nothing without the
# optimizer (the C library warns and leaves the plain functions), so a Debug build goes
# without it.
if(KX_SANITIZE OR KX_FUZZ)
  set(KX_HARDEN_DEFAULT OFF)
else()
  set(KX_HARDEN_DEFAULT ON)
endif()
option(KX_HARDEN "Build with the hardening flags of a Debian package" ${KX_HARDEN_DEFAULT})

if(KX_HARDEN)
  # -fPIE, as Debian's compilers do by default, and not CMake's position-independent code,
  # which compiles the static libraries with -fPIC (their functions then may not be inlined
  # into each other).
  add_compile_options(-fPIE -fstack-protector-strong -Wformat -Werror=format-security)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()

# kx_release_program(TARGET): leaves out of the program the compilers' version strings (the
# .comment section), which a package does not ship.
function(kx_release_program target)
  if(KX_HARDEN AND CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
