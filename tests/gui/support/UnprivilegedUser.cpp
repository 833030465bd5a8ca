/*
 * Prepares programs to run as nobody when the tests are root, by building a command prefix,
 * handing folders over and assembling the full command line. Folders made after
 * RunAsNobodyUnderRoot has walked their parent stay root's, so MakeUserFolders has to come first
 * for those.
 */
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

void RunAsNobodyUnderRoot(const std::vector<std::string>& dirs, std::vector<std::string>* asUser)
{
    asUser->clear();
    if (geteuid() != 0)
        return;
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody to run as";
    *asUser = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
               "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
    for (const std::string& dir : dirs) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        // The recursive iterator yields what is inside dir but not dir itself.
        ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
}

std::vector<std::string> AsUserAtHome(const std::vector<std::string>& asUser,
                                      const std::string& home, const std::vector<std::string>& argv)
{
    std::vector<std::string> full = asUser;
    // With an empty prefix, {"sway"} still becomes {"env", "HOME=<home>", "sway"}, so HOME is set
    // for either user.
    full.insert(full.end(), {"env", "HOME=" + home});
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

void MakeUserFolders(const std::string& folder, std::string* home, std::string* runtimeDir)
{
    *home = folder + "/home";
    *runtimeDir = folder + "/run";
    std::filesystem::create_directory(*home);
    std::filesystem::create_directory(*runtimeDir);
    // An explicit chmod, as the mode create_directory gives depends on the umask.
    chmod(runtimeDir->c_str(), 0700);
    chmod(folder.c_str(), 0755);
}
