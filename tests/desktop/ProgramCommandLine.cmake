# The built program asked for help, for its version and given bad arguments
# with no display at all: each run must end with the exact status and its
# text on the right stream only, before anything looks for a window system.
# Run by ctest as: cmake -DPROGRAM=<zenthar> -DVERSION=<x.y.z> -P <this file>
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

set(faults "")

# expect(<status> <stdout regex> <exact stderr> <arg>...)
function(expect want_status want_out want_err)
  execute_process(COMMAND "${PROGRAM}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  set(run "zenthar ${ARGN}")
  if(NOT status STREQUAL want_status)
    list(APPEND faults "${run}: status '${status}', expected ${want_status}; stderr: ${err}")
  endif()
  if(NOT out MATCHES "${want_out}")
    list(APPEND faults "${run}: stdout '${out}' does not match '${want_out}'")
  endif()
  if(NOT err STREQUAL want_err)
    list(APPEND faults "${run}: stderr '${err}', expected '${want_err}'")
  endif()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_pattern "${VERSION}")
expect(0 "^zenthar ${version_pattern}\n$" "" --version)
expect(0 "^Usage: zenthar \\[OPTION\\]\n.*\n\nExit status:[^\n]*\n[^\n]*\n$" "" --help)
expect(2 "^$" "zenthar: unknown option '--foo'; try 'zenthar --help'\n" --foo)
expect(2 "^$" "zenthar: unknown option '-platform'; try 'zenthar --help'\n" -platform xcb)
expect(2 "^$" "zenthar: unexpected argument 'file'; try 'zenthar --help'\n" file)
# Screensaver mode needs X11, and says so before anything else happens.
expect(1 "^$" "zenthar: screensaver mode needs X11: DISPLAY is not set\n" --root)
expect(1 "^$" "zenthar: background mode needs a Wayland compositor: WAYLAND_DISPLAY is not set\n"
  --background)
expect(1 "^$" "zenthar: overlay mode needs a Wayland compositor: WAYLAND_DISPLAY is not set\n"
  --overlay --output DP-1)
expect(2 "^$"
  "zenthar: option '--background' cannot go with --root or --window-id; try 'zenthar --help'\n"
  --background --window-id 7)
expect(2 "^$" "zenthar: option '--overlay' cannot go with --background; try 'zenthar --help'\n"
  --background --overlay)
expect(2 "^$" "zenthar: malformed window id 'x' (0x... or decimal); try 'zenthar --help'\n"
  --window-id x)
# A bad delay is refused before screensaver mode looks for a display.
expect(2 "^$"
  "zenthar: delay '10000001' is out of range (0 to 10000000 microseconds); try 'zenthar --help'\n"
  --root -delay 10000001)

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
