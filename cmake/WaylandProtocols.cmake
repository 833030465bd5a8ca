# Code for Wayland protocols, made from their descriptions at build time with
# wayland-scanner: the client's side for the program, the server's side for
# the tests' own compositor.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(WaylandServer REQUIRED IMPORTED_TARGET wayland-server)
pkg_get_variable(wayland_scanner wayland-scanner wayland_scanner)
pkg_get_variable(wayland_protocols_dir wayland-protocols pkgdatadir)
if(NOT wayland_scanner OR NOT wayland_protocols_dir)
  message(FATAL_ERROR "wayland-scanner and wayland-protocols are needed (libwayland-dev, wayland-protocols)")
endif()

# zenthar_wayland_protocols_side(SIDE TARGET NAME XML [NAME XML ...]): a
# static library TARGET with NAME-SIDE-protocol.h and NAME-protocol.c for
# each XML, SIDE being client or server; a relative XML is one of
# wayland-protocols'.
function(zenthar_wayland_protocols_side side target)
  if(side STREQUAL client)
    set(library PkgConfig::WaylandClient)
  elseif(side STREQUAL server)
    set(library PkgConfig::WaylandServer)
  else()
    message(FATAL_ERROR "zenthar_wayland_protocols_side: ${side} is neither client nor server")
  endif()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  set(name)
  foreach(item ${ARGN})
    if(NOT name)
      set(name ${item})
      continue()
    endif()
    set(xml ${item})
    if(NOT IS_ABSOLUTE ${xml})
      set(xml ${wayland_protocols_dir}/${xml})
    endif()
    add_custom_command(
      OUTPUT ${generated}/${name}-${side}-protocol.h ${generated}/${name}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
      COMMAND ${wayland_scanner} ${side}-header ${xml} ${generated}/${name}-${side}-protocol.h
      COMMAND ${wayland_scanner} private-code ${xml} ${generated}/${name}-protocol.c
      DEPENDS ${xml}
      VERBATIM)
    list(APPEND sources ${generated}/${name}-${side}-protocol.h ${generated}/${name}-protocol.c)
    set(name)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${generated})
  target_link_libraries(${target} PUBLIC ${library})
endfunction()

# zenthar_wayland_protocols(TARGET NAME XML [NAME XML ...]): the client's side.
function(zenthar_wayland_protocols target)
  zenthar_wayland_protocols_side(client ${target} ${ARGN})
endfunction()

# zenthar_wayland_server_protocols(TARGET NAME XML [NAME XML ...]): the
# server's side.
function(zenthar_wayland_server_protocols target)
  zenthar_wayland_protocols_side(server ${target} ${ARGN})
endfunction()
