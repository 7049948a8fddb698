// In every test program: what the program caches goes to the build folder,
// never to the user's own cache, however the tests are started.
#include <cstdlib>

namespace {

const bool kPrivateCache = ::setenv("XDG_CACHE_HOME", ZORVANE_TEST_CACHE, 1) == 0;

}  // namespace
