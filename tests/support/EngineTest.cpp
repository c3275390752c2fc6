#include "tests/support/EngineTest.h"

#include <cstdlib>

#include "platform/core/Object.h"

namespace enginetest {

EngineTest::EngineTest() {
    const char* echo = std::getenv("STACKRUN_TEST_LOG");
    engine::Debug::SetEchoToStderr(echo && *echo == '1');
    engine::Random::InitState(12345);
}

EngineTest::~EngineTest() {
    // Every test leaves the object table consistent, whatever it did to its objects.
    EXPECT_TRUE(engine::ObjectTable::Validate()) << "the object table after the test";
}

std::string Trace::Joined() const {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

} // namespace enginetest
