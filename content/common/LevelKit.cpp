/*
 * Turns a check report into text, with a capped list of findings followed by a verdict that rests
 * on the error count alone.
 */
#include "content/common/LevelKit.h"

namespace content {

std::string FormatReport(const CheckReport& report) {
    constexpr std::size_t kShown = 200; // a broken image could list every pixel
    std::string text;
    for (std::size_t i = 0; i < report.findings.size() && i < kShown; ++i)
        text += report.file + ": " + report.findings[i].severity + ": " + report.findings[i].message + "\n";
    // With 250 findings, 200 are printed and this line says 50 more; the totals below come from
    // the report's own counters, so the cap does not alter them.
    if (report.findings.size() > kShown)
        text += report.file + ": ... and " + std::to_string(report.findings.size() - kShown) + " more\n";
    text += report.file + ": " + (report.Passed() ? "ok" : "FAILED") + " (" + std::to_string(report.errors) +
            " error" + (report.errors == 1 ? "" : "s") + ", " + std::to_string(report.warnings) + " warning" +
            (report.warnings == 1 ? "" : "s") + ")\n";
    return text;
}

} // namespace content
