/*
 * Gives each test the same random sequence and a log echo that stays off unless requested, and
 * joins traced lines with single spaces.
 */
#include "tests/support/EngineTest.h"

#include <cstdlib>

namespace enginetest {

EngineTest::EngineTest() {
    const char* echo = std::getenv("STACKRUN_TEST_LOG");
    engine::Debug::SetEchoToStderr(echo && *echo == '1');
    engine::Random::InitState(12345);
}

EngineTest::~EngineTest() = default;

std::string Trace::Joined() const {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

} // namespace enginetest
