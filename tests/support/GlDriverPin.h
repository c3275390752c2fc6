// KeepGlDriverLoaded: for tests that render. Mesa keeps some heap blocks for the life of the
// process, reachable only from its own globals; when the driver is unloaded at the end of a
// test, LeakSanitizer no longer sees those pointers and reports the blocks as leaks. Pinning
// the driver modules that are loaded (call it while a GL context exists) keeps them reachable,
// so no suppression is needed and leaks anywhere else are still reported.
#pragma once

namespace enginetest {

void KeepGlDriverLoaded();

} // namespace enginetest
