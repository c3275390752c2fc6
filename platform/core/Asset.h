// Asset: base of shared, non-scene data (templates, textures, materials, clips, settings).
// Assets are held by std::shared_ptr and registered by path in Resources.
#pragma once

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
};

} // namespace engine
