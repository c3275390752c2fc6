// A game as a scene module in one screen: "Basket", a basket that follows the finger and three
// balls to catch, with its scene, its bot, its report record and its module, then played
// headless by its bot the way `stackrun --scene Basket --autoplay --report FILE` plays it.
// In a real game each part below is a file of content/basket/ (docs/NEW_GAME.md walks through
// it), and one line in content/Content.cpp's Modules() registers it:
//     basket::Module(),
//   build/debug/examples/example_scene_module
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "content/common/Hud.h"
#include "content/common/RunTracker.h"
#include "content/common/SceneModule.h"
#include "framework/AutoLoader.h"
#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/storage/JsonUtility.h"
#include "platform/ui/Canvas.h"
#include "template/settings/GenerationManager.h"

using namespace engine;
using Torvane::Events;

namespace basket {

// ---- BasketScene.h / BasketScene.cpp: the scene and its components ----

inline constexpr const char* SceneName = "Basket";
inline constexpr const char* BallName = "Ball";
inline constexpr const char* DropperName = "Dropper";
constexpr float HalfWidth = 2.5f; // the basket moves within x = ±HalfWidth
constexpr float Reach = 0.7f;     // how far from the basket's centre a ball still lands on it
constexpr int CatchesToWin = 3;

// While a run goes on, the basket stands under the finger.
class Basket : public Component {
public:
    void Update() override {
        if (!GameManager::IsRunning() || !Input::GetMouseButton(0)) return;
        const float across = Input::MousePosition().x / static_cast<float>(Screen::Width());
        Vector3 p = GetTransform().Position();
        p.x = (2 * across - 1) * HalfWidth;
        GetTransform().SetPosition(p);
    }
};

// Drops one ball at a time during a run. A ball on the basket is a catch; the third wins the
// level, a ball past the basket loses it. The game's flow (GameManager) hears both through the
// hub and does the rest: screens, analytics, progress, the next tap's reset.
class Dropper : public Component {
public:
    Ref<Transform> ball, basket;
    Ref<RichText> score;
    float speed = 4; // units per second
    int catches = 0;

    void Awake() override { Events::GamePreReset += {this, &Dropper::OnReset}; }
    void OnDestroy() override { Events::GamePreReset -= {this, &Dropper::OnReset}; }
    void Update() override {
        if (!GameManager::IsRunning() || !ball || !basket) return;
        Vector3 p = ball->Position();
        p.y -= speed * Time::DeltaTime();
        ball->SetPosition(p);
        if (p.y > basket->Position().y) return;
        if (std::fabs(p.x - basket->Position().x) > Reach) {
            Events::PlayerBroken.Call(); // missed: the run is lost
            return;
        }
        if (score) score->SetText(std::to_string(++catches));
        if (catches == CatchesToWin)
            Events::LevelFinished.Call();
        else
            Drop();
    }

private:
    void OnReset() {
        catches = 0;
        if (score) score->SetText("0");
        Drop();
    }
    void Drop() {
        if (ball) ball->SetPosition({Random::Range(-HalfWidth, HalfWidth), 6, 0});
    }
};

GameObject& Shape(std::string_view name, const MeshPtr& mesh, Color color, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    go.AddComponent<MeshFilter>(mesh);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, color));
    return go;
}

void BuildScene(const std::shared_ptr<const Gulfway::GenerationSettings>& settings) {
    // The shared flow: the level list and progress, and the run's phases.
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<Gulfway::GenerationManager>().generationSettings = settings;
    managers.AddComponent<Gulfway::LevelsManager>();
    managers.AddComponent<GameManager>();
    GameObject::Create(names::StickMan); // the flow poses its figure; this game has none

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 3, -9});
    GameObject::Create("Light").AddComponent<Light>();

    GameObject& basket =
        Shape("Basket", Mesh::CreateBox({2 * Reach, 0.2f, 1}), Color(0.2f, 0.55f, 0.95f, 1), {0, 0.3f, 0});
    basket.AddComponent<Basket>();
    GameObject& ball = Shape(BallName, Mesh::CreateSphere(0.3f), Color(1, 0.6f, 0.1f, 1), {0, 6, 0});

    // The canvas: the score, and the touch pad under it that turns a tap into the flow's press.
    GameObject& canvas = GameObject::CreateUI("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = GameObject::CreateUI("Score");
    label.GetTransform().SetParent(&canvas.GetTransform(), false);
    static_cast<RectTransform&>(label.GetTransform())
        .SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -150}, {600, 150});
    auto& score = label.AddComponent<RichText>();
    score.SetText("0");
    score.fontSize = 120;
    score.raycastTarget = false;
    content::AddTouchpad(canvas.GetTransform());
    // The score is the run's score and its total, as the flow and the reports read them.
    auto& ui = GameObject::Create("UI").AddComponent<UI>();
    ui.txtScore = score;
    ui.txtTotalScore = score;

    auto& dropper = GameObject::Create(DropperName).AddComponent<Dropper>();
    dropper.ball = ball.GetTransform();
    dropper.basket = basket.GetTransform();
    dropper.score = score;
}

void Register() {
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "BasketSettings";
    settings->levels.resize(1); // one level, played again and again
    settings->OnValidate();
    SceneManager::Register(SceneName, [settings] { BuildScene(settings); });
}

// ---- BasketBot.h / BasketBot.cpp: the autoplay bot, through the input a finger makes ----

class BasketBot final : public content::SceneBot {
public:
    explicit BasketBot(InputSystem& input)
        : _input(input) {}

    void BeforeFrame(int frame) override {
        if (!GameManager::IsRunning()) {
            if (_pressed) Up();
            if (frame - _lastTap >= 40) { // a tap starts a run, or moves on after one
                Down(Centre());
                Up();
                _lastTap = frame;
            }
            return;
        }
        const GameObject* ball = _ball.Get(); // looked up again only when it is gone
        if (!ball) return;
        const float across = (ball->GetTransform().Position().x / HalfWidth + 1) / 2;
        const Vector2 under(across * static_cast<float>(Screen::Width()), Centre().y);
        if (_pressed)
            _input.QueuePointerMove(under);
        else
            Down(under);
    }

private:
    static Vector2 Centre() {
        return {static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2};
    }
    void Down(Vector2 at) {
        _input.QueuePointerDown(at);
        _at = at;
        _pressed = true;
    }
    void Up() {
        _input.QueuePointerUp(_at);
        _pressed = false;
    }

    InputSystem& _input;
    NamedObject _ball{BallName};
    Vector2 _at;
    bool _pressed = false;
    int _lastTap = -1000;
};

// ---- BasketRecord.h / BasketRecord.cpp: the game's part of the --report JSON ----

struct BasketRecord {
    bool present = false; ///< the basket scene is loaded (false in the other scenes)
    int catches = 0;      ///< of the run now or last played
    float ballY = 0;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("present", present);
        json.Field("catches", catches);
        json.Field("ballY", ballY);
    }
};

BasketRecord ReadBasketRecord() {
    BasketRecord r;
    const GameObject* object = GameObject::Find(DropperName);
    const Dropper* dropper = object ? object->GetComponent<Dropper>() : nullptr;
    if (!dropper) return r;
    r.present = true;
    r.catches = dropper->catches;
    if (dropper->ball) r.ballY = dropper->ball->Position().y;
    return r;
}

// ---- BasketModule.h / BasketModule.cpp: the game as the executable and the level tool see it ----

content::SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "BASKET",
                 .line = "catch three balls",
                 .color = Color(0.1f, 0.7f, 0.75f, 1)},
        // It plays no levels of a --levels folder (the runner's images), so it says 0.
        .registerScene = [](const content::ContentOptions&) -> std::size_t {
            Register();
            return 0;
        },
        // The bot plays alike for every policy a playtest may ask for (bot, none, random).
        .makeBot = [](InputSystem& input, const content::BotChoice&) -> std::unique_ptr<content::SceneBot> {
            return std::make_unique<BasketBot>(input);
        },
        .writeRecord = [](JsonWriter& json) { json.Field("basket", ReadBasketRecord()); },
        .progressFolder = "basket",
        .levels = nullptr,
    };
}

} // namespace basket

// ---- what the executable does with a module (app/GameApp.cpp, app/Report.cpp), cut down ----

int main() {
    LogCapture log; // the report's log lines
    Runtime runtime;
    EngineServices services(runtime); // settings in memory: the app uses the module's progress folder
    Random::InitState(1);             // --seed 1

    const content::SceneModule module = basket::Module();
    (void)module.registerScene({}); // content::RegisterAll does this for every module of Modules()
    Torvane::Core::AutoLoader::LoadAutoLoadableObjects(); // the framework's services (scene-load events)
    SceneManager::LoadScene(module.name);
    const std::unique_ptr<content::SceneBot> bot = module.makeBot(services.input, {});

    // The bot plays until three runs have ended, as --autoplay does for six.
    content::RunTracker tracker;
    HeadlessDriver driver(runtime);
    for (int frame = 0; frame < 60 * 60 && tracker.Completed() < 3; ++frame) {
        bot->BeforeFrame(frame);
        driver.Step();
        tracker.Observe(frame);
    }
    for (const content::RunRecord& run : tracker.Runs())
        std::printf("run: level %d %s with %d catches (frames %d to %d)\n", run.level, run.outcome.c_str(),
                    run.hits, run.startFrame, run.endFrame);

    // The report holds the module's record under its name; read it back as a test does.
    JsonWriter json;
    module.writeRecord(json);
    const std::string text = json.ToString();
    std::printf("record: %s\n", text.c_str());
    struct Report {
        basket::BasketRecord record;
        void JsonFields(JsonReader& r) { r.Field("basket", record); }
        void JsonFields(JsonWriter& w) { w.Field("basket", record); }
    } report;
    if (!JsonUtility::FromJsonOverwrite(text, report)) return 1;

    const std::size_t faults = log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error) +
                               log.CountLevel(LogLevel::Exception);
    std::printf("%zu log lines, %zu of them warnings or errors\n", log.Entries().size(), faults);
    const auto& runs = tracker.Runs();
    const bool threeWins =
        tracker.Completed() == 3 && std::all_of(runs.begin(), runs.end(), [](const auto& run) {
            return run.Won() && run.hits == basket::CatchesToWin;
        });
    return faults == 0 && threeWins && report.record.present && report.record.catches == basket::CatchesToWin
               ? 0
               : 1;
}
