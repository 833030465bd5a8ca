/*
 * Maps a requested video name to a format through a small extension table, and answers simple
 * questions about a format once chosen. The lone name - is tested before the table and gives Y4m.
 * A name that matches nothing leaves *format untouched and fills *error instead.
 */
#include "VideoFormat.h"

#include <cctype>

namespace {

struct Known {
    const char* extension;
    VideoFormat format;
};

constexpr Known kKnown[] = {
    {".mp4", VideoFormat::Mp4},
    {".webm", VideoFormat::WebM},
    {".mkv", VideoFormat::Mkv},
};

// Only text is folded, so end must be lower case. A bare ".mp4" fails, because something has to
// stand before the extension.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() <= end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        // tolower is undefined for negative values other than EOF, and a plain char can be
        // negative.
        const unsigned char c = static_cast<unsigned char>(text[text.size() - end.size() + i]);
        if (std::tolower(c) != end[i])
            return false;
    }
    return true;
}

} // namespace

bool VideoFormatFor(const std::string& name, VideoFormat* format, std::string* error)
{
    if (name == "-") {
        *format = VideoFormat::Y4m;
        return true;
    }
    for (const Known& known : kKnown)
        if (EndsWithNoCase(name, known.extension)) {
            *format = known.format;
            return true;
        }
    *error = "unknown video type '" + name +
             "': the name must end in .mp4, .webm or .mkv, or be - for YUV4MPEG2 on standard "
             "output";
    return false;
}

bool NeedsEvenSize(VideoFormat format)
{
    return format != VideoFormat::Mkv;
}

const char* VideoFormatName(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return "mp4";
    case VideoFormat::WebM:
        return "webm";
    case VideoFormat::Mkv:
        return "mkv";
    case VideoFormat::Y4m:
        return "y4m";
    }
    return "";
}
