#pragma once

#include <string>
#include <vector>

// Programs that refuse root (sway, phoc, the screensaver daemons) run as the
// user nobody when the tests run as root. Then *asUser is the prefix that
// does so (setpriv ...) and nobody owns the folders dirs with all in them;
// for any other user *asUser is empty and nothing changes. A fatal failure
// when there is no user nobody: call it through ASSERT_NO_FATAL_FAILURE.
void RunAsNobodyUnderRoot(const std::vector<std::string>& dirs, std::vector<std::string>* asUser);

// argv run through the prefix asUser with HOME set to home, which setpriv
// leaves as root's.
std::vector<std::string> AsUserAtHome(const std::vector<std::string>& asUser,
                                      const std::string& home,
                                      const std::vector<std::string>& argv);

// A home and a runtime folder (0700) inside folder, which is opened (0755) so
// that the user can reach them.
void MakeUserFolders(const std::string& folder, std::string* home, std::string* runtimeDir);
