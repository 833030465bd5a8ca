/*
 * Moves the screensaver's settings between a SaverSettings value, DWORD values under one key of
 * the current user, and argument strings. Load starts from the defaults and replaces one field at
 * a time, so a missing or unusable value costs only its own field. Store writes the values Load
 * reads, so their names and types must agree in both.
 */
#include "SaverSettings.h"

#include "WindowsApi.h"

namespace {

const char kKey[] = "Software\\Local AppWizard-Generated Applications\\Zenthar\\Screensaver";

bool ReadNumber(HKEY key, const char* name, DWORD* value)
{
    DWORD type = 0;
    DWORD size = sizeof(*value);
    // A value of another type gives false, and so does one longer than four bytes, which
    // RegQueryValueExA answers with ERROR_MORE_DATA.
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
}

bool WriteNumber(HKEY key, const char* name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

} // namespace

SaverSettings SaverSettings::Load()
{
    SaverSettings settings;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return settings;
    DWORD value = 0;
    // Compared unsigned, before the cast: a stored 150000 is over kLongestDelay and leaves the
    // delay at 50000, and 0xFFFFFFFF cannot get in as -1.
    if (ReadNumber(key, "Delay", &value) && value <= static_cast<DWORD>(kLongestDelay))
        settings.delay = static_cast<int>(value);
    if (ReadNumber(key, "Message", &value))
        settings.message = value != 0;
    if (ReadNumber(key, "FrameRate", &value))
        settings.fps = value != 0;
    RegCloseKey(key);
    return settings;
}

bool SaverSettings::Store() const
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const bool stored = WriteNumber(key, "Delay", static_cast<DWORD>(delay)) &&
                        WriteNumber(key, "Message", message ? 1 : 0) &&
                        WriteNumber(key, "FrameRate", fps ? 1 : 0);
    RegCloseKey(key);
    return stored;
}

std::vector<std::string> SaverSettings::Arguments() const
{
    // The number is an argument of its own, since the parser takes the one after --delay as its
    // value.
    std::vector<std::string> args{"--delay", std::to_string(delay)};
    if (message)
        args.push_back("--message");
    if (fps)
        args.push_back("--fps");
    return args;
}
