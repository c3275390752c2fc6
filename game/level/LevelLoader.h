// LevelLoader: lays out the current level from its image at every reset (deferred out of the
// reset by the player), builds the player's tower of cubes once, and puts the steering back
// in the middle lane.
//
// Every pixel is one tile: its colour picks the kind, its column the distance along the road
// (3 units a column) and its row the lane (x = (H/2 - row) * 3, rows counted from the bottom).
// Tiles come from the named object pools; enemies are copies of the templates "Enemy/RGB".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/common/LevelBuilder.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

class PlayerController;
class TurnWindow;

/// A colour and the template it once stood for; only the list's length is read (one pass per
/// entry for every pixel).
struct ColorToPrefab {
    engine::Color32 color;
    engine::TemplateRef prefab;
};

class LevelLoader : public LevelBuilder {
public:
    static inline engine::Ref<LevelLoader> _instance;

    engine::TemplateRef Coin;
    std::vector<ColorToPrefab> colorToPrefab;
    std::vector<engine::MaterialPtr> finishMaterials; ///< by multiplier number modulo 4
    std::vector<engine::Color> finishColors;          ///< centre cube of each multiplier, same index
    engine::TemplateRef playerStack;                  ///< one cube of the tower
    engine::TemplateRef finishStack;
    std::vector<engine::Color32> wallStackColors;               ///< position selects the wall's hit points
    std::vector<std::shared_ptr<const engine::Texture>> levels; ///< level images in play order

    void LoadMap() override;
    /// Builds the tile of pixel (x, y) of an image of half-height w.
    void SpawnTileAt(engine::Color32 c, int x, int y, float w);
    /// Detaches and destroys every child of the loader.
    void EmptyMap();
    /// A mesh collider on every descendant of `trans` (not itself), on layer 16.
    void AddCollider(engine::Transform& trans);
    void LoadAllLevelNames() {}

    void Awake() override {
        _instance = this;
        current = this;
    }
    /// The tower is built when the loader first becomes active.
    void Start() override;

private:
    void BuildTower();
    void SpawnWall(engine::Color32 c, std::size_t colorIndex, float x, float z);
    void SpawnFinish(float zBase);
    void DressMultiplier(engine::GameObject& section, int m);
    void OpenMultiplierCells(engine::Transform& section, int m);
    void ResetRunState(PlayerController* controller);
    void SpawnTiles(int index);
    void SpawnRoad();
    void ResetSteering(engine::GameObject* holeObject);
    void SpawnSeparator(const char* pool, const char* suffix, float x, float z, int px, int py);
    void SpawnEnemy(engine::Color32 c, float x, float z);

    float laneLength = 3.0f;
    float gap = 2.0f;
    int _loadNumber = 0;                      // level number being laid out (for messages)
    std::vector<std::string> _missingEnemies; // reported once per load
    TurnWindow* _turns = nullptr;             // the coins' turns, while a load lays its tiles
};
