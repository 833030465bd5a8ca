/*
 * Turns a screensaver's command line into a mode and an optional window handle. The first argument
 * is split into a letter and a handle, then leftover arguments are refused, and only then does the
 * letter pick the mode. Each refusal goes through Malformed, which carries the text for the user.
 */
#include "SaverArguments.h"

#include "parse/WholeNumber.h"

#include <cctype>

namespace {

SaverArguments Malformed(const std::string& cause)
{
    SaverArguments answer;
    answer.mode = SaverArguments::Mode::Malformed;
    answer.cause = cause;
    return answer;
}

bool Handle(const std::string& text, std::uintptr_t* window)
{
    int value = 0;
    // 0 is refused because the window field uses it for "none".
    if (ParseWholeNumber(text, &value) != NumberStatus::Ok || value == 0)
        return false;
    *window = static_cast<std::uintptr_t>(value);
    return true;
}

} // namespace

SaverArguments ParseSaverArguments(const std::vector<std::string>& args)
{
    if (args.empty())
        return SaverArguments();
    const std::string& first = args[0];
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-'))
        return Malformed("unknown argument '" + first + "': use /s, /p HWND or /c");
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // cast.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(first[1])));
    // "/p:123" carries its handle; "/p 123" in the next argument.
    std::string handle;
    // Counts the arguments consumed, so args[used] is the first surplus one: "/p 123 x" uses 2 and
    // reports 'x', while "/s 5" uses 1 and reports '5'.
    std::size_t used = 1;
    if (first.size() > 2) {
        // Refuses words that merely begin with a known letter, such as "/print".
        if (first[2] != ':')
            return Malformed("unknown argument '" + first + "': use /s, /p HWND or /c");
        handle = first.substr(3);
    } else if (args.size() > 1 && (letter == 'p' || letter == 'c')) {
        handle = args[1];
        used = 2;
    }
    if (args.size() > used)
        return Malformed("unexpected argument '" + args[used] + "'");

    SaverArguments answer;
    switch (letter) {
    case 's':
        if (first.size() > 2)
            return Malformed("unknown argument '" + first + "': use /s, /p HWND or /c");
        answer.mode = SaverArguments::Mode::FullScreen;
        return answer;
    case 'p':
        answer.mode = SaverArguments::Mode::Preview;
        // Reached by a bare "/p" and by "/p:" with nothing after the colon.
        if (handle.empty())
            return Malformed("/p needs the preview window's handle");
        if (!Handle(handle, &answer.window))
            return Malformed("malformed window handle '" + handle + "' (a decimal number)");
        return answer;
    case 'c':
        answer.mode = SaverArguments::Mode::Settings;
        if (!handle.empty() && !Handle(handle, &answer.window))
            return Malformed("malformed window handle '" + handle + "' (a decimal number)");
        return answer;
    default:
        return Malformed("unknown argument '" + first + "': use /s, /p HWND or /c");
    }
}
