// RecordingAnalyticsSink: keeps every report it is sent, in order (tests, the app's --report).
//
// Reports are copied into slots built up front with room for a report's texts, so recording
// one allocates nothing until the slots run out (then the slots double, the new ones built
// the same way). Nothing is ever dropped.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/analytics/AnalyticsSink.h"

namespace engine {

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    /// Slots built at once: a 20,000-frame autoplay sends a few dozen reports.
    static constexpr std::size_t InitialSlots = 256;

    RecordingAnalyticsSink() { Grow(InitialSlots); }

    void Send(const AnalyticsEvent& event) override {
        if (_count == _slots.size()) Grow(2 * _slots.size());
        _slots[_count++] = event; // copy-assigned: the slot's strings keep their room
    }
    /// The reports so far, oldest first; valid until the next Send or Clear.
    [[nodiscard]] std::span<const AnalyticsEvent> Events() const { return {_slots.data(), _count}; }
    void Clear() { _count = 0; }

private:
    void Grow(std::size_t slots) {
        const std::size_t from = _slots.size();
        _slots.resize(slots);
        for (std::size_t i = from; i < slots; ++i) {
            _slots[i].properties.reserve(AnalyticsPropertyRoom);
            _slots[i].timestamp.reserve(AnalyticsTextRoom);
            _slots[i].session.reserve(AnalyticsTextRoom);
        }
    }

    std::vector<AnalyticsEvent> _slots;
    std::size_t _count = 0;
};

} // namespace engine
