/*
 * Names the PNG files and readies the folder that holds them.
 */
#include "OutputFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::string FrameFileName(int frame, int lastFrame)
{
    // A lastFrame of 12000 has five digits, so frame 42 becomes "frame-00042.png".
    const std::size_t digits = std::max<std::size_t>(4, std::to_string(lastFrame).size());
    std::string number = std::to_string(frame);
    // The min keeps the unsigned subtraction from wrapping when frame has more digits than
    // lastFrame.
    number.insert(0, digits - std::min(digits, number.size()), '0');
    return "frame-" + number + ".png";
}

bool PrepareOutputFolder(const std::string& folder, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_directory(folder, code))
        return true;
    if (fs::exists(folder, code)) {
        *error = "output folder '" + folder + "' is not a folder";
        return false;
    }
    fs::create_directories(folder, code);
    if (code) {
        *error = "cannot create output folder '" + folder + "': " + code.message();
        return false;
    }
    return true;
}
