// Hole: steers the runner ("Hole") across the lanes by the touch pad's drag, clamped to the
// road, and keeps it on its side of every separator it is running alongside.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/Base.h"
#include "platform/core/Vector2.h"

namespace Gulfway {

/// The separators of the level: key "px+pz+length" to pz, in insertion order. The key's
/// numbers are parsed once when it is added, so steering reads no text per frame.
class SeparatorIndex {
public:
    struct Entry {
        std::string key;
        float z;      ///< the value: the separator's world z
        float sx;     ///< first part of the key
        float length; ///< third part of the key (29 or 17)
    };
    /// False (and nothing added) when the key is already there or is not "x+z+length".
    bool Add(std::string key, float z);
    void Clear() { _entries.clear(); }
    [[nodiscard]] std::size_t Size() const { return _entries.size(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }
    [[nodiscard]] bool Contains(std::string_view key) const;
    /// The value of `key`, or nullptr.
    [[nodiscard]] const float* Find(std::string_view key) const;

private:
    std::vector<Entry> _entries;
};

class Hole : public Torvane::Core::Base {
public:
    engine::Vector2 center{1.5f, 0};
    engine::Vector2 extent{4.5f, 0};
    SeparatorIndex zIndex;

    /// One frame of steering (see the separator windows and the side table in Hole.cpp).
    void UpdatePosition();
    void OnGamePreReset();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

} // namespace Gulfway
