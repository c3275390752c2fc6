// KeepGlDriverLoaded: for tests that render. Mesa keeps heap blocks reachable only from its
// own globals; once the driver is unloaded at the end of a test, LeakSanitizer reports them.
// Pinning the loaded driver modules (call while a GL context exists) keeps them reachable.
#pragma once

namespace gametest {

void KeepGlDriverLoaded();

} // namespace gametest
