// LevelTool: the commands of stackrun_leveltool, callable in process (the tests run them).
//
//   stackrun_leveltool [--check] FILE.txt... | DIR...      text sources to images (or find stale ones)
//   stackrun_leveltool check [--json] FILE.png... | DIR...  what is wrong with level images
//   stackrun_leveltool preview FILE.png OUT.png             a top-down picture of a level
//   stackrun_leveltool playtest FILE.png... | DIR... [--seeds N] [--report FILE]
//                                                           the autoplay bot plays each level
//
// Exit status: 0 on success, 1 when a level is broken (an error in check, a bad source or a
// stale image, a level never won), 2 on a wrong command line or a missing file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace leveltool {

/// Runs the tool with argv[1..]; prints results to `out` and problems to `err`.
[[nodiscard]] int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

[[nodiscard]] std::string UsageText();

} // namespace leveltool
