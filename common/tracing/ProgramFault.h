#pragma once

#include <iosfwd>
#include <string>

// Every fault the program reports ends with this one line, "zenthar: CAUSE",
// on err (standard error unless told). Gives status back, for a return.
int ProgramFault(int status, const std::string& cause, std::ostream& err);
int ProgramFault(int status, const std::string& cause);
