/*
 * Builds a playable level from one image: the colour of every pixel is classified and becomes a
 * wall, coin, enemy, separator, finish or other tile, taken from a pool or made from a template.
 * LoadMap drives this in a fixed order: empty the old level, reset the run's state, spawn the
 * tiles, lay the road, then put steering and tower back at the start. The lists it shares with
 * other objects, such as the hole's separator index and the turn window's coins, are cleared
 * before SpawnTiles because the tile methods add to them. The tower's cubes come from BuildTower,
 * which Start calls; a level load moves their holder but makes no new cubes.
 */
#include "game/level/LevelLoader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "game/common/FloatText.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/LevelsManager.h"
#include "game/level/Hole.h"
#include "game/level/LevelTiles.h"
#include "game/level/PlayerController.h"
#include "game/level/Separator.h"
#include "game/shooting/GunController.h"
#include "game/stack/FinishMultiplier.h"
#include "game/stack/GameOverManager.h"
#include "game/stack/TurnWindow.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::Color32;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// A kinematic body is not pushed by gravity or collisions, so physics does not move coins and
// cubes off the spot their tile gave them.
void SetKinematic(GameObject& go) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

// Acts on the object's own renderer only: children keep theirs, and the object itself stays
// active.
void SetRendererEnabled(GameObject& go, bool enabled) {
    if (auto* r = go.GetComponent<engine::Renderer>()) r->SetEnabled(enabled);
}

// Recolours this object's own copy of its material, so one wall's colour stays its own.
void SetFirstMaterialColor(GameObject& go, engine::Color color) {
    auto* r = go.GetComponent<engine::Renderer>();
    if (r && r->SharedMaterial()) r->GetMaterial()->SetColor(color);
}

// Assigns the material as shared, unlike SetFirstMaterialColor, so everything dressed with it uses
// one instance. A renderer that had no material or several ends up with exactly this one.
void SetMaterials(GameObject& go, const engine::MaterialPtr& material) {
    auto* r = go.GetComponent<engine::Renderer>();
    if (!r) return;
    // In place when it has one already: a new list for each cell of a pooled section was a
    // level start's largest share of allocations.
    if (r->SharedMaterials().size() == 1)
        r->SetSharedMaterial(material);
    else
        r->SetSharedMaterials({material});
}

// Searches the first child and what is below it, not its siblings. Returns null when there is no
// child or no text, so callers test the result.
engine::TextBase* FirstChildText(GameObject& go) {
    Transform& t = go.GetTransform();
    if (t.ChildCount() == 0) return nullptr;
    return t.GetChild(0).GetGameObject().GetComponentInChildren<engine::TextBase>(true);
}

} // namespace

void LevelLoader::Start() {
    BuildTower();
}

// Does not look for cubes already under the holder, so a second call would add a second set to the
// first.
void LevelLoader::BuildTower() {
    ObjectManager* om = ObjectManager::instance.Get();
    if (!om || !om->stacks || !playerStack) {
        engine::Debug::LogError(
            "LevelLoader: the tower needs ObjectManager.stacks and a playerStack template");
        return;
    }
    Transform& stacks = *om->stacks;
    // Counting from 1 puts the first cube at y 0.5, the second at 1.0, and so on in steps of 0.5.
    // All of them stay invisible here.
    for (int i = 1; i <= runner::TowerCubes; ++i) {
        GameObject& cube = playerStack->Instantiate(Vector3(0, 0.5f * static_cast<float>(i), 2),
                                                    engine::Quaternion::Identity());
        cube.GetTransform().SetParent(&stacks, true);
        SetRendererEnabled(cube, false);
    }
    // The holder moves once the cubes are its children, so the whole column shifts together.
    stacks.SetLocalPosition(Vector3(0, runner::TowerStartY, 0.25f));
    if (GameObject* orvo = GameObject::Find(names::OrvoPlayer); orvo && stacks.ChildCount() > 0) {
        Transform& top = stacks.GetChild(stacks.ChildCount() - 1);
        // Read after the holder has moved, so this is the top cube's final place; the figure sits
        // one cube step of 0.5 above it and, as its child, follows it from then on.
        orvo->GetTransform().SetPosition(top.Position() + Vector3(0, 0.5f, 0));
        orvo->GetTransform().SetParent(&top, true);
    }
}

// Each child is detached before Destroy, so ChildCount falls on every turn whenever the
// destruction itself takes effect; without that the loop might not end. Of the tiles spawned
// below, it is the enemies that are parented to the loader and so go this way.
void LevelLoader::EmptyMap() {
    Transform& self = GetTransform();
    while (self.ChildCount() > 0) {
        GameObject& child = self.GetChild(0).GetGameObject();
        child.GetTransform().SetParent(nullptr, true);
        engine::Destroy(child);
    }
}

// Walks the whole tree below `trans` and gives every descendant a mesh collider and the EnemyPart
// layer; `trans` itself gets neither. No existing collider is looked for, so run it once per fresh
// instance.
void LevelLoader::AddCollider(Transform& trans) {
    for (std::size_t i = 0; i < trans.ChildCount(); ++i) {
        Transform& child = trans.GetChild(i);
        GameObject& go = child.GetGameObject();
        go.AddComponent<engine::MeshCollider>();
        go.SetLayer(layers::EnemyPart);
        AddCollider(child);
    }
}

// Can run again for every level. The hole object is looked up here and handed to the reset steps,
// which accept null, so a scene without it still gets its tiles and road.
void LevelLoader::LoadMap() {
    // 1. An empty level and fresh per-level lists; the gun, the obstacle handler, the scales and
    // the coin read-out as a new level finds them.
    EmptyMap();
    // Forgets the last level's coins before SpawnTileAt adds the new ones.
    if (auto* turns = GetComponent<TurnWindow>()) turns->Clear();
    xz.clear();
    _missingEnemies.clear();
    GameObject* holeObject = GameObject::Find(names::Hole);
    if (Gulfway::Hole* hole = holeObject ? holeObject->GetComponent<Gulfway::Hole>() : nullptr)
        hole->zIndex.Clear();
    ResetRunState(holeObject ? holeObject->GetComponent<PlayerController>() : nullptr);
    // 4. The informational line.
    const int index = Gulfway::LevelsManager::GetCurrentLevelIndex();
    // Counts from 1, so index 0 is logged as 0001.png. It has to be set before the spawning steps:
    // the error messages quote it and SpawnRoad picks the road's length by it.
    _loadNumber = index + 1;
    char line[48]; // on the stack: the line is longer than a string keeps inline
    std::snprintf(line, sizeof line, "LOAD LEVEL :: %04d.png", _loadNumber);
    engine::Debug::Log(line);
    // 5. Whatever is still under the loader.
    EmptyMap();
    // 6-7. The tiles, column by column; 8. the road.
    _turns = GetComponent<TurnWindow>(); // once, not for every coin
    SpawnTiles(index);
    // The cached pointer is not kept between loads; with it null, SpawnTileAt looks the component
    // up itself.
    _turns = nullptr;
    SpawnRoad();
    // 9-10. Steering back to the middle lane, the tower below the road again.
    ResetSteering(holeObject);
}

// Every part is optional: a missing controller, gun, game-over object or UI skips its own step and
// leaves the others to run.
void LevelLoader::ResetRunState(PlayerController* controller) {
    // Two reload requests (the gun starts one) and a new level never starts cooling down.
    if (controller && controller->gunController) {
        controller->gunController->Reload();
        controller->gunController->Reload();
    }
    if (GameObject* gameOver = GameObject::Find(names::GameOver))
        if (auto* manager = gameOver->GetComponent<GameOverManager>()) manager->hitEnemy = true;
    // Both scales go back to 1 before any tile is spawned. Enemies become children of this
    // transform and cubes of cubesHolder, so a reset after the spawning would resize and shift
    // what already stands there.
    GetTransform().SetLocalScale(Vector3::One());
    UI* ui = UI::In();
    if (ui && ui->cubesHolder) ui->cubesHolder->SetLocalScale(Vector3::One());
    if (ui && ui->txtCoinAmount)
        ui->txtCoinAmount->SetText(std::to_string(Gulfway::CoinManager::GetCoinsCount()));
}

void LevelLoader::SpawnTiles(int index) {
    // Covers a negative index, one past the end and an empty slot in the list. LoadMap is not told
    // and carries on with the road and the steering.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size() ||
        !levels[static_cast<std::size_t>(index)]) {
        engine::Debug::LogError("LevelLoader: no image for level " + std::to_string(_loadNumber) + " (" +
                                std::to_string(levels.size()) + " images); the road is laid without tiles");
        return;
    }
    const engine::Texture& image = *levels[static_cast<std::size_t>(index)];
    const int W = image.Width(), H = image.Height();
    const int halfHeight = H / 2; // whole rows: an odd height centres on a row
    const float w = static_cast<float>(halfHeight);
    const auto& pixels = image.GetPixels32();
    // Pixels are stored row by row, so with a width of 10 pixel (3, 2) is item 23. Walking column
    // by column places tiles in order of rising z, and of two separators with the same key the
    // first one met is the one kept.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            SpawnTileAt(pixels[static_cast<std::size_t>(x) +
                               static_cast<std::size_t>(y) * static_cast<std::size_t>(W)],
                        x, y, w);
}

void LevelLoader::SpawnRoad() {
    // 163 rows up to z = 456 for the first two levels, 211 up to z = 600 later.
    const int last = LevelTiles::RoadLastRow(_loadNumber);
    // Adding 10 makes the row count start at 0, so the first row stands at RoadStartZ. The loop
    // runs last + 11 times: a last row of 152 gives 163 rows, 200 gives 211.
    for (int k = -10; k <= last; ++k) {
        const float z = LevelTiles::RoadStartZ + runner::ColumnLength * static_cast<float>(k + 10);
        for (float x : runner::LaneX)
            engine::ObjectPool::Get(pools::RoadBlocksHolder, Vector3(x, -0.2f, z));
    }
}

void LevelLoader::ResetSteering(GameObject* holeObject) {
    PlayerController* controller = holeObject ? holeObject->GetComponent<PlayerController>() : nullptr;
    if (controller) {
        controller->ssss = false;
        controller->currentLane = 0;
        controller->lastLane = 0;
    }
    // The x goes back through a very short tween rather than a direct write, so it may still hold
    // the old value right after this call.
    if (holeObject) engine::Tweens::MoveX(holeObject->GetTransform(), 0.0f, 0.01f);
    if (controller) controller->lastPoint = 0;
    if (GameObject* separatorObject = GameObject::Find(names::Separator))
        if (auto* separator = separatorObject->GetComponent<Separator>()) separator->lastLane = 0;
    // The same start position BuildTower gives the holder; the cubes and the figure come along as
    // its children.
    if (ObjectManager* om = ObjectManager::instance.Get(); om && om->stacks)
        om->stacks->SetLocalPosition(Vector3(0, runner::TowerStartY, 0.25f));
}

void LevelLoader::SpawnTileAt(Color32 c, int x, int y, float w) {
    if (c.a == 0) return;
    const float LZ = GetTransform().Position().z;
    // An image 5 rows high has w = 2, so rows 0 to 4 become lanes 2 to -2 and row 2 is the middle;
    // a height of 4 gives lanes 2 to -1.
    const float X = (w - static_cast<float>(y)) * laneLength;
    // The loader's own z is counted in columns too, since it is added before the factor of 3: at z
    // 5, column 4 lands at (5 + 4) * 3 = 27.
    const float Z = (LZ + static_cast<float>(x)) * 3.0f;
    const engine::Quaternion identity = engine::Quaternion::Identity();
    std::size_t wallIndex = 0;
    using LevelTiles::TileKind;
    const TileKind kind = LevelTiles::Classify(c, wallStackColors, &wallIndex);
    // The kind is fixed before the loop, so the passes matter for water alone: with 5 entries in
    // colorToPrefab a water pixel gives 5 blocks at one spot. The other kinds return in the first
    // pass. With an empty list no pixel places anything.
    for (std::size_t pass = 0; pass < colorToPrefab.size(); ++pass) {
        switch (kind) {
        case TileKind::Water: {
            GameObject& water =
                engine::ObjectPool::Get(pools::WaterBlocksHolder, Vector3(X, -0.2f, Z), identity);
            SetRendererEnabled(water, false);
            continue; // a water pixel builds one block per pass
        }
        case TileKind::Finish:
            // Passed in columns, not as Z, because SpawnFinish applies the factor of 3 itself.
            SpawnFinish(LZ + static_cast<float>(x));
            return;
        case TileKind::Wall:
            SpawnWall(c, wallIndex, X, Z);
            return;
        case TileKind::Enemy:
            SpawnEnemy(c, X, Z);
            return;
        case TileKind::Separator:
            SpawnSeparator(pools::Separators, "+29", X - 1.5f, Z, x, y);
            return;
        case TileKind::SmallSeparator:
            SpawnSeparator(pools::SmallSeparators, "+17", X - 1.5f, Z, x, y);
            return;
        case TileKind::Coin: {
            GameObject& coin = engine::ObjectPool::Get(pools::Coins, Vector3(X, 0.25f, Z), identity);
            coin.GetTransform().SetLocalScale(Vector3(2, 2, 2));
            SetKinematic(coin); // the pool placed it upright already
            if (UI* ui = UI::In(); ui && ui->coinsHolder)
                coin.GetTransform().SetParent(ui->coinsHolder.Get(), true);
            // The coin is placed even when there is no TurnWindow to register it with.
            if (TurnWindow* turns = _turns ? _turns : GetComponent<TurnWindow>()) turns->Add(coin);
            return;
        }
        case TileKind::FinishBlank: {
            GameObject& blank =
                engine::ObjectPool::Get(pools::FinishBlankHolders, Vector3(X, 0.25f, Z), identity);
            if (UI* ui = UI::In(); ui && ui->coinsHolder)
                blank.GetTransform().SetParent(ui->coinsHolder.Get(), true);
            return;
        }
        case TileKind::Cube: {
            GameObject& cube = engine::ObjectPool::Get(pools::Cubes, Vector3(X, 0, Z), identity);
            // Name, layer, scale and body are set on every use, because a pooled cube may carry
            // changes from an earlier run.
            cube.SetName(names::Cube);
            cube.SetLayer(layers::Cube);
            cube.GetTransform().SetLocalScale(Vector3(2, 0.5f, 2.5f));
            SetKinematic(cube);
            if (UI* ui = UI::In(); ui && ui->cubesHolder)
                cube.GetTransform().SetParent(ui->cubesHolder.Get(), true);
            return;
        }
        case TileKind::Nothing:
            return;
        }
    }
}

void LevelLoader::SpawnWall(Color32 c, std::size_t colorIndex, float X, float Z) {
    const LevelTiles::HitPointRange range = LevelTiles::WallHitPoints(colorIndex);
    // The upper bound of an integer Range is left out, as the draws in OpenMultiplierCells also
    // rely on: a range of 5 to 8 would give 5, 6 or 7.
    const int n = engine::Random::Range(range.min, range.max);
    GameObject& wall = engine::ObjectPool::Get(pools::WallStackHolders, Vector3(X, 2.75f, Z),
                                               engine::Quaternion::Identity());
    // The wall takes the pixel's red, green and blue, but its alpha is always 240 whatever the
    // pixel had.
    SetFirstMaterialColor(wall, engine::Color::FromColor32(Color32(c.r, c.g, c.b, 240)));
    // The label is the one place this method puts the drawn number; a wall without a text gets
    // none.
    if (engine::TextBase* hp = FirstChildText(wall)) hp->SetText(std::to_string(n));
    const Vector3 p = wall.GetTransform().Position();
    // One "x=z" entry per wall, built from the position the wall really has after the pool placed
    // it.
    xz.push_back(runner::FloatText(p.x) + "=" + runner::FloatText(p.z));
}

// `suffix` becomes the third part of the steering key, the separator's length; `px` and `py` serve
// the error message only.
void LevelLoader::SpawnSeparator(const char* pool, const char* suffix, float X, float Z, int px, int py) {
    GameObject& separator = engine::ObjectPool::Get(pool, Vector3(X, 1, Z), engine::Quaternion::Identity());
    GameObject* holeObject = GameObject::Find(names::Hole);
    Gulfway::Hole* hole = holeObject ? holeObject->GetComponent<Gulfway::Hole>() : nullptr;
    // Without a Hole the separator still stands in the level; it is just not entered for steering.
    if (!hole) return;
    const Vector3 p = separator.GetTransform().Position();
    // A separator at x 1.5 and z 27 from the long pool gets a key of the form 1.5+27+29, the
    // "x+z+length" shape SeparatorIndex::Add parses.
    const std::string key = runner::FloatText(p.x) + "+" + runner::FloatText(p.z) + suffix;
    if (!hole->zIndex.Add(key, p.z))
        engine::Debug::LogError("level " + std::to_string(_loadNumber) + ": the separator of pixel (" +
                                std::to_string(px) + ", " + std::to_string(py) +
                                ") stands at the spot of an earlier one (\"" + key +
                                "\"); the first one is kept for steering");
}

void LevelLoader::SpawnEnemy(Color32 c, float X, float Z) {
    // The three numbers are joined without padding or separators, so colour (255, 0, 10) asks for
    // "Enemy/255010", and a template has to be named the same way. Alpha plays no part.
    const std::string path = "Enemy/" + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b);
    engine::TemplateRef enemy = engine::Resources::TryLoad<engine::Template>(path);
    if (!enemy) {
        // Each missing path is logged once per level, however many pixels use it; LoadMap empties
        // the list for the next level.
        for (const auto& missing : _missingEnemies)
            if (missing == path) return;
        _missingEnemies.push_back(path);
        engine::Debug::LogError("level " + std::to_string(_loadNumber) + ": colour (" + std::to_string(c.r) +
                                ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
                                std::to_string(c.a) + ") has no enemy template \"" + path +
                                "\"; nothing is placed");
        return;
    }
    GameObject& go = enemy->Instantiate(Vector3(X, 0, Z), engine::Quaternion::Identity());
    AddCollider(go.GetTransform());
    // Enemies are instantiated rather than pooled, and being a child of the loader is what lets
    // EmptyMap destroy them on the next load.
    go.GetTransform().SetParent(&GetTransform(), true);
}

// `column` is the finish pixel's x plus the loader's z, still in columns: column 100 puts the
// finish line at z 15 + 300 = 315.
void LevelLoader::SpawnFinish(float column) {
    const engine::Quaternion identity = engine::Quaternion::Identity();
    GameObject& finish =
        engine::ObjectPool::Get(pools::Finish, Vector3(1.44f, 0.01f, 15 + column * 3), identity);
    // Named before the list check below, so the finish can be found by name even when no
    // multiplier sections are built.
    finish.SetName(names::Finish);
    // DressMultiplier picks from both lists with an index of 0 to 3 and does not check it again,
    // so fewer than 4 entries must stop here. The finish line itself stays.
    if (finishMaterials.size() < 4 || finishColors.size() < 4) {
        engine::Debug::LogError("LevelLoader: the finish needs 4 finish materials and 4 finish colours");
        return;
    }
    // Position counts from 0 and the section number from 1, so section 1 stands right at the
    // offset.
    for (int l = 0; l < LevelTiles::FinishMultiplierCount; ++l) {
        const float z = LevelTiles::FinishMultiplierOffset + column * 3 +
                        LevelTiles::FinishMultiplierLength * static_cast<float>(l);
        GameObject& section =
            engine::ObjectPool::Get(pools::FinishMultipliers, Vector3(0, 0.01f, z), identity);
        DressMultiplier(section, l + 1);
        OpenMultiplierCells(section.GetTransform(), l + 1);
    }
}

namespace {

// A finish cell holds a closed block and an open one; an open cell shows neither.
void SetCell(Transform& cell, bool open) {
    // A cell without both blocks is left as it is.
    if (cell.ChildCount() < 2) return;
    GameObject& second = cell.GetChild(1).GetGameObject();
    cell.GetChild(0).GetGameObject().SetActive(!open);
    second.SetActive(open);
    // When the cell is open the second block is active but its own renderer is off, so its other
    // components still work while it stays unseen. Closing switches the renderer back on and
    // deactivates the object.
    SetRendererEnabled(second, !open);
}

} // namespace

void LevelLoader::DressMultiplier(GameObject& section, int m) {
    // Formatted in place: the name is longer than a string's own buffer, and this runs for
    // every section of every level start.
    char name[40];
    const int length = std::snprintf(name, sizeof name, "%s%d", names::FinishMultiplierPrefix, m);
    // snprintf returns the full length even when it had to cut the text, so the prefix and number
    // must fit in 39 characters. The max turns a negative error result into an empty name.
    section.SetName(std::string_view(name, static_cast<std::size_t>(std::max(length, 0))));
    // The four looks repeat: sections 1 to 4 use 0 to 3, section 5 starts again at 0 and section
    // 10 uses 1.
    const std::size_t look = static_cast<std::size_t>((m - 1) % 4);
    const engine::MaterialPtr& material = finishMaterials[look];
    if (auto* fm = section.GetComponent<FinishMultiplier>()) {
        if (fm->leftX) fm->leftX->SetText(std::to_string(m) + "X");
        if (fm->rightX) fm->rightX->SetText(std::to_string(m) + "X");
        if (fm->leftCube) SetMaterials(*fm->leftCube, material);
        if (fm->rightCube) SetMaterials(*fm->rightCube, material);
        // The centre cube is tinted on its own copy of its material, while the parts around it
        // share one from finishMaterials.
        if (fm->centerCube) SetFirstMaterialColor(*fm->centerCube, finishColors[look]);
    }
    Transform& st = section.GetTransform();
    if (Transform* other = st.Find(names::Other))
        for (std::size_t i = 0; i < other->ChildCount(); ++i)
            SetMaterials(other->GetChild(i).GetGameObject(), material);
    if (Transform* lanes = st.Find(names::Lanes))
        for (std::size_t i = 0; i < lanes->ChildCount(); ++i) {
            Transform& lane = lanes->GetChild(i);
            for (std::size_t c = 0; c < lane.ChildCount(); ++c) {
                Transform& cell = lane.GetChild(c);
                // Only the cell's first block is dressed; the second keeps the material it came
                // with.
                if (cell.ChildCount() > 0) SetMaterials(cell.GetChild(0).GetGameObject(), material);
            }
        }
}

// Sets every two-block cell of the section explicitly, open or closed, because a pooled section
// may have served under another number before. A missing Lanes child leaves just the tenth
// section's decor to switch.
void LevelLoader::OpenMultiplierCells(Transform& section, int m) {
    Transform* lanes = section.Find(names::Lanes);
    Transform* tenth = section.Find("10th");
    Transform* canvasTenth = section.Find(names::Canvas10th);
    // The tenth section is a solid wall with its own decor; the others open a random run of cells per lane.
    if (tenth) tenth->GetGameObject().SetActive(m == 10);
    // Switched off as well as on, so a section that was the tenth in an earlier level does not
    // keep its decor.
    if (canvasTenth) canvasTenth->GetGameObject().SetActive(m == 10);
    if (!lanes) return;
    for (std::size_t i = 0; i < lanes->ChildCount(); ++i) {
        Transform& lane = lanes->GetChild(i);
        if (m == 10) {
            for (std::size_t c = 0; c < lane.ChildCount(); ++c)
                SetCell(lane.GetChild(c), false);
            continue;
        }
        // The open run starts at the first or second cell and ends at the last or the one
        // before: two to four cubes a lane, so the tower decides how far it reaches.
        constexpr int cells = LevelTiles::FinishCellsPerLane;
        // Drawn anew for every lane, so lanes of one section can differ. The upper bounds are left
        // out: h is -1 or 0, k is cells - 1 or cells.
        const int h = engine::Random::Range(-1, 1);
        const int k = engine::Random::Range(cells - 1, cells + 1);
        for (std::size_t c = 0; c < lane.ChildCount(); ++c) {
            const int ci = static_cast<int>(c);
            // Both ends are exclusive. With 4 cells, h = 0 and k = 3 open cells 1 and 2, while h =
            // -1 and k = 4 open all of 0 to 3.
            SetCell(lane.GetChild(c), h < ci && ci < k);
        }
    }
}
