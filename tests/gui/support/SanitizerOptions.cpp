// Options the AddressSanitizer runtime reads at start-up, before ASAN_OPTIONS
// (which wins where both set the same flag). Unused without the sanitizer.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "suppressions=" ZENTHAR_ASAN_SUPPRESSIONS;
}
