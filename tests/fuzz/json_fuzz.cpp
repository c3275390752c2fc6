// libFuzzer target: the JSON reader on the report record (nested records, arrays, every value
// type). Any text is read or refused; a record that was read writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Report.h"
#include "platform/storage/JsonUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    stackrun::Report report;
    if (!engine::JsonUtility::FromJsonOverwrite(text, report)) return 0;
    const std::string written = engine::JsonUtility::ToJson(report);
    stackrun::Report again;
    if (!engine::JsonUtility::FromJsonOverwrite(written, again)) std::abort();
    if (engine::JsonUtility::ToJson(again) != written) std::abort();
    return 0;
}
