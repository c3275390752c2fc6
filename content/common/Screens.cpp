/*
 * Builds the shared UI canvas node by node and wires it up. The start, game, fail and succeed
 * builders each make one stretched screen, put its component on it and hand that component
 * references to the nodes it works with. Labels the scene writes to are gathered on the way in one
 * HudTexts, which BuildScreens returns. Build order matters: the coin counter comes first because
 * BuildSucceed reads its label, later siblings draw over earlier ones, and the CanvasManager goes
 * on once the screens exist. Flags in ScreenTexts leave whole parts out.
 */
#include "content/common/Screens.h"

#include "content/common/CanvasParts.h"
#include "content/common/PauseMenu.h"
#include "content/common/ScreenArt.h"
#include "content/common/SkinCatalogue.h"
#include "content/common/Store.h"
#include "framework/Base.h"
#include "framework/ui/BaseButtonScale.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/CanvasManager.h"
#include "game/screens/Fail.h"
#include "game/screens/Game.h"
#include "game/screens/Start.h"
#include "game/screens/Store.h"
#include "game/screens/Succeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/ui/Canvas.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace content::parts;

namespace content {
namespace {

const Color kPurple(0.47f, 0.32f, 0.95f, 1);
const Color kNavy(0.22f, 0.27f, 0.45f, 1);
const Color kShade(0.04f, 0.05f, 0.12f, 0.45f);

// Returns the pill itself, because BuildScreens later lifts it over the screens and passes it to
// the store.
GameObject& BuildHud(Transform& canvas, HudTexts& hud) {
    GameObject& pill = Node(canvas, "CoinCounter", TopRight, {-190, -100}, {300, 100});
    // 50 is half the pill's height of 100. The other pills and bars keep that ratio (38 for 76, 8
    // for 16, 23 for 46), so change the two numbers together.
    AddPanel(pill, kShade, 50);
    AddPicture(Node(T(pill), "CoinIcon", Centre, {-100, 0}, {76, 76}), Color::White(), art::Coin());
    hud.txtCoinAmount = AddLabel<engine::RichText>(
        Node(T(pill), "txtCoinAmount", Centre, {36, 0}, {200, 100}), "0", {.size = 56});
    return pill;
}

void BuildStart(Transform& screens, const ScreenTexts& texts) {
    GameObject& screen = Stretch(screens, "StartScreen");
    auto& start = screen.AddComponent<Gulfway::UI::Start>();
    start.showTime = 0.5f;

    GameObject& logo = Node(T(screen), "Logo", Top, {0, -274}, {900, 520});
    AddPicture(Node(T(logo), "Cubes", Centre, {0, 110}, {240, 240}), Color::White(), art::CubeStack());
    ShadowedLabel(T(logo), "Title", Centre, {0, -110}, {900, 180}, texts.title, {.size = 150});
    AddLabel<engine::Text>(Node(T(logo), "Tagline", Centre, {0, -232}, {900, 70}), texts.tagline,
                           {.size = 40, .color = Color(1, 1, 1, 0.85f), .bold = false});
    start.logo = logo.AddComponent<Torvane::Core::Base>();

    // The level that comes, on a pill, over the prompt.
    GameObject& levelPill = Node(T(screen), "NextLevel", Bottom, {0, 1110}, {300, 76});
    AddPanel(levelPill, kShade, 38);
    start.levelText = AddLabel<engine::Text>(Node(T(levelPill), "Label", Centre, {0, 0}, {300, 76}),
                                             "LEVEL 1", {.size = 46, .color = kGold});
    OutlinedLabel(T(screen), "TapToStart", Bottom, {0, 1000}, {1000, 110}, "TAP TO START", {.size = 68});
    // The track is 480 wide around x 35, so it runs from -205 to 275. The chevrons, 64 wide at
    // -240 and 310, end at -208 and start at 278, which leaves a gap of 3 on both sides.
    GameObject& track = Node(T(screen), "SwipeTrack", Bottom, {35, 560}, {480, 16});
    AddPanel(track, Color(1, 1, 1, 0.55f), 8);
    GameObject& left = Node(T(screen), "ChevronLeft", Bottom, {-240, 560}, {64, 64});
    AddPicture(left, Color(1, 1, 1, 0.8f), art::Chevron());
    // The art has a right-pointing chevron only, so half a turn makes the left one.
    left.GetTransform().SetLocalEulerAngles({0, 0, 180});
    AddPicture(Node(T(screen), "ChevronRight", Bottom, {310, 560}, {64, 64}), Color(1, 1, 1, 0.8f),
               art::Chevron());
    // Under the track, clear of the chevrons, as it slides along.
    GameObject& finger = Node(T(screen), "Finger", Bottom, {-140, 414}, {170, 226});
    // The finger's top is at 414 + 113 = 527, just below the chevrons' lower edge at 560 - 32 =
    // 528. A taller finger or a higher position would run into them.
    AddPicture(finger, Color::White(), art::Finger());
    start.finger = finger.AddComponent<Torvane::Core::Base>();
    AddSceneChooserButton(T(screen));
    // The store button is the last thing on this screen, so leaving here drops it and nothing
    // else. Parts that every scene needs belong above this line.
    if (!texts.store) return;

    GameObject& storeButton = Node(T(screen), "StoreButton", Bottom, {0, 230}, {400, 140});
    // The handler captures a Ref and tests it, so a press does nothing when there is no start
    // screen behind it. The box is painted at 200 x 70, half the button's 400 x 140.
    AddButton<Torvane::UI::BaseButtonScale>(storeButton, kPurple, art::RoundedBox(200, 70, 30),
                                            [target = engine::Ref<Gulfway::UI::Start>(start)] {
                                                if (target) target->OnShowStore();
                                            });
    AddPicture(Node(T(storeButton), "Icon", Centre, {-120, 4}, {96, 96}), Color::White(), art::CubeStack());
    AddLabel<engine::Text>(Node(T(storeButton), "Label", Centre, {40, 0}, {240, 120}), "STORE", {.size = 60});
}

Torvane::UI::BaseText& LevelDisc(Transform& parent, const char* name, float x, Color color) {
    GameObject& disc = Node(parent, name, Centre, {x, 0}, {130, 130});
    AddPicture(disc, color, art::Disc());
    GameObject& number = Node(T(disc), "Number", Centre, {0, 0}, {130, 130});
    AddLabel<engine::Text>(number, "1", {.size = 62});
    return number.AddComponent<Torvane::UI::BaseText>();
}

void BuildGame(Transform& screens, HudTexts& hud, const ScreenTexts& texts) {
    GameObject& screen = Stretch(screens, "GameScreen");
    auto& game = screen.AddComponent<Gulfway::UI::Game>();
    hud.game = game;

    GameObject& bar = Node(T(screen), "LevelBar", Top, {0, -260}, {800, 140});
    // Between the discs, not under their rims.
    AddPanel(Node(T(bar), "Track", Centre, {0, 0}, {480, 46}), kShade, 23);
    // Same place and size as the track, and made after it, so the fill covers the track as it
    // grows. Both end at 240 from the centre; the discs, 130 wide at 310, begin at 245.
    GameObject& fill = Node(T(bar), "Fill", Centre, {0, 0}, {480, 46});
    engine::Image& progress = AddPanel(fill, kOrange, 23);
    // The fill amount takes effect through the Filled type: the bar is uncovered along its length
    // instead of being resized. It starts at 0, so a new level shows an empty track.
    progress.type = engine::ImageType::Filled;
    progress.fillMethod = engine::FillMethod::Horizontal;
    progress.SetFillAmount(0);
    game.progressBar = progress;
    game.currentLevelText = LevelDisc(T(bar), "CurrentLevel", -310, kOrange);
    game.nextLevelText = LevelDisc(T(bar), "NextLevel", 310, kNavy);

    // Without a score, hud.txtScore stays unset, and scoreCaption is ignored even if the scene
    // gave one.
    if (!texts.score) return;
    hud.txtScore = AddLabel<engine::RichText>(Node(T(screen), "txtScore", Top, {0, -400}, {400, 120}), "0",
                                              {.size = 84});
    if (texts.scoreCaption)
        AddLabel<engine::Text>(Node(T(screen), "ScoreCaption", Top, {0, -506}, {400, 50}), texts.scoreCaption,
                               {.size = 34, .color = Color(1, 1, 1, 0.85f)});
}

// The background and the three texts start with alpha 0 and stay invisible until their alpha is
// raised; Fail gets references to them for that. The band behind the restart text has its shade
// from the start.
void BuildFail(Transform& screens, const ScreenTexts& texts) {
    GameObject& screen = Stretch(screens, "FailScreen");
    auto& fail = screen.AddComponent<Gulfway::UI::Fail>();
    fail.showTime = 0.3f;

    GameObject& background = Stretch(T(screen), "Background");
    AddPicture(background, Color(0.55f, 0.04f, 0.1f, 0));
    fail.background = background.AddComponent<Torvane::Core::Base>();

    GameObject& crashed = Node(T(screen), "CrashedText", Centre, {0, 330}, {1040, 200});
    AddLabel<engine::Text>(crashed, "CRASHED!", {.size = 150, .color = Color(1, 0.96f, 0.92f, 0)});
    fail.crashedText = crashed.AddComponent<Torvane::Core::Base>();
    GameObject& line = Node(T(screen), "Hint", Centre, {0, 190}, {1000, 80});
    // One node is handed over twice: causeText is the label whose words can change, causeLine the
    // Base on the same node.
    fail.causeText =
        AddLabel<engine::Text>(line, texts.failHint, {.size = 44, .color = Color(1, 1, 1, 0), .bold = false});
    fail.causeLine = line.AddComponent<Torvane::Core::Base>();
    // A null entry is skipped, so Fail keeps whatever causeLines held there. The index is shared,
    // so causeLines needs room for all the entries of failLines.
    for (std::size_t i = 0; i < texts.failLines.size(); ++i)
        if (texts.failLines[i]) fail.causeLines[i] = texts.failLines[i];

    // The band is a sibling made before the text, so it lies behind it. It spans the full
    // reference width of 1080, hence the square corners.
    AddPanel(Node(T(screen), "TapToRestartBand", Centre, {0, -560}, {1080, 150}), kShade, 0);
    GameObject& restart = Node(T(screen), "TapToRestart", Centre, {0, -560}, {1000, 120});
    AddLabel<engine::Text>(restart, "TAP TO RESTART", {.size = 66, .color = Color(1, 1, 1, 0)});
    fail.tapToRestartText = restart.AddComponent<Torvane::Core::Base>();
}

// The next button (kept at scale 0) and the hint that pulses once the panels are in.
void AddSucceedHint(Transform& screen, Gulfway::UI::Succeed& succeed) {
    // Both paths through BuildSucceed end up here, so the screen has its button and hint with or
    // without coins.
    GameObject& next = Node(screen, "NextButton", Centre, {0, -320}, {420, 140});
    AddPanel(next, Color(0.3f, 0.82f, 0.42f, 1), 60);
    AddLabel<engine::Text>(Node(T(next), "Label", Centre, {0, 0}, {400, 120}), "NEXT", {.size = 64});
    succeed.nextButton = next.GetTransform();

    GameObject& hint = Node(screen, "TapToContinue", Centre, {0, -560}, {1000, 120});
    AddLabel<engine::Text>(hint, "TAP TO CONTINUE", {.size = 66});
    succeed.tapToContinue = hint.AddComponent<Torvane::Core::Base>();
}

// Three stars over the panel (they pop in with it) and the level's best in the lower panel,
// under the coins or, with none, in their place.
void AddStars(Transform& panel, Transform& lower, HudTexts& hud, bool coins) {
    GameObject& row = Node(panel, "Stars", Centre, {0, 410}, {600, 180});
    auto& stars = row.AddComponent<LevelStars>();
    for (int i = 0; i < MaxStars; ++i) {
        // Turns 0, 1, 2 into -1, 0, 1: the stars sit at x -180, 0 and 180, with the middle one
        // raised by 20. The offset of 1 centres a row of three, so another MaxStars needs another
        // offset.
        const float side = static_cast<float>(i - 1);
        GameObject& star = Node(T(row), "Star", Centre, {side * 180, side == 0 ? 20.0f : 0.0f}, {160, 160});
        // Faint white is the look of a star not yet earned; LevelStars holds the images so they
        // can be recoloured.
        stars.stars[static_cast<std::size_t>(i)] = AddPicture(star, Color(1, 1, 1, 0.22f), art::Star());
    }
    // With coins, the line's top is at -150 + 35 = -115, just under the coin panel's lower edge at
    // -105. Without coins it takes the panel's centre in larger type.
    stars.best = AddLabel<engine::Text>(Node(lower, "Best", Centre, {0, coins ? -150.0f : 0.0f}, {1000, 70}),
                                        "", {.size = coins ? 40.0f : 52.0f, .color = Color(1, 1, 1, 0.85f)});
    hud.stars = stars;
}

void BuildSucceed(Transform& screens, HudTexts& hud, const ScreenTexts& texts) {
    GameObject& screen = Stretch(screens, "SucceedScreen");
    auto& succeed = screen.AddComponent<Gulfway::UI::Succeed>();
    succeed.showTime = 3.4f;

    GameObject& background = Stretch(T(screen), "Background");
    succeed.background = AddPicture(background, Color(0.02f, 0.03f, 0.08f, 0));

    // Tall enough for the line that says how the pay-out was made under the caption.
    GameObject& multiplier = Node(T(screen), "MultiplierPanel", Centre, {0, 320}, {720, 420});
    AddPanel(multiplier, Color(0.08f, 0.1f, 0.22f, 0.9f), 48);
    ShadowedLabel(T(multiplier), "Title", Centre, {0, 270}, {1000, 110}, "LEVEL COMPLETE!",
                  {.size = 84, .color = kGold});
    hud.successMultiplierText =
        AddLabel<engine::RichText>(Node(T(multiplier), "successMultiplierText", Centre, {0, 10}, {680, 180}),
                                   "1X", {.size = 160, .color = kOrange});
    hud.successCaption =
        AddLabel<engine::Text>(Node(T(multiplier), "Caption", Centre, {0, -115}, {680, 60}),
                               texts.multiplierCaption, {.size = 42, .color = Color(1, 1, 1, 0.75f)});
    // Empty until the scene writes it. Its lower edge is at -168 - 28 = -196, inside the panel's
    // edge at -210, so one line fits and a second would not.
    hud.successPayoutText =
        AddLabel<engine::RichText>(Node(T(multiplier), "successPayoutText", Centre, {0, -168}, {680, 56}), "",
                                   {.size = 38, .color = kGold});
    succeed.multiplierPanel = multiplier.GetTransform();

    GameObject& coins = Node(T(screen), "CoinPanel", Centre, {0, -30}, {720, 210});
    AddPanel(coins, Color(0.08f, 0.1f, 0.22f, 0.9f), 48);
    succeed.coinPanel = coins.GetTransform();
    // Done before the coin check below, so a scene without coins can still have stars. The coins
    // flag only moves and resizes the best line.
    if (texts.stars) AddStars(T(multiplier), T(coins), hud, texts.coins);
    if (!texts.coins) {
        // Still the panel the screen times its hint by; it holds the level's best instead.
        AddSucceedHint(T(screen), succeed);
        // On this path txtTotalScore, successCoinAmount and succeed.hudCoins stay unset, so code
        // that uses them has to allow for that.
        return;
    }
    AddPicture(Node(T(coins), "CoinIcon", Centre, {-220, 0}, {120, 120}), Color::White(), art::Coin());
    hud.txtTotalScore = AddLabel<engine::RichText>(
        Node(T(coins), "txtTotalScore", Centre, {60, 18}, {460, 120}), "0", {.size = 104, .color = kGold});
    hud.successCoinAmount =
        AddLabel<engine::RichText>(Node(T(coins), "successCoinAmount", Centre, {60, -62}, {460, 50}),
                                   texts.coinCaption, {.size = 36, .color = Color(1, 1, 1, 0.7f)});
    AddSucceedHint(T(screen), succeed);
    // Relies on BuildHud having run already. Both depend on texts.coins, so the label exists
    // whenever this line is reached.
    succeed.hudCoins = engine::Ref<engine::TextBase>(hud.txtCoinAmount.Get());
}

} // namespace

HudTexts BuildScreens(const ScreenTexts& texts) {
    GameObject& canvasObject = GameObject::CreateUI("Canvas");
    canvasObject.SetLayer(engine::LayerMask::NameToLayer("UI"));
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    // The flags decide which references get filled. No coins leaves the three coin labels unset,
    // no score leaves txtScore unset, and no stars leaves stars unset; a scene that turns a flag
    // off must not use them.
    HudTexts hud;
    hud.canvas = canvas;
    // Within this build only: the counter is drawn over the screens once they are made.
    GameObject* coinCounter = texts.coins ? &BuildHud(canvas, hud) : nullptr;

    GameObject& screens = Stretch(canvas, "Screens");
    BuildStart(T(screens), texts);
    BuildGame(T(screens), hud, texts);
    BuildFail(T(screens), texts);
    BuildSucceed(T(screens), hud, texts);
    if (texts.store) {
        // Built after the other screens, which makes it the later sibling, so it draws over them.
        BuildStore(T(screens));
        // Either side may be missing: the search can find no store, and coinCounter is null when
        // coins are off.
        if (auto* store = screens.GetComponentInChildren<Gulfway::UI::Store>(true); store && coinCounter)
            store->hudCoins = engine::Ref<GameObject>(*coinCounter);
    }
    // Last, so that outside a scene build (where it wakes at once) it finds every screen.
    screens.AddComponent<Torvane::UI::CanvasManager>();
    // Drawn over the screens: the win's dim background would hide the pay-out counting in.
    if (coinCounter) coinCounter->GetTransform().SetAsLastSibling();

    // The skins live on a root object of their own, outside the canvas, and are left out together
    // with the store that sells them.
    if (texts.store) AddSkins(GameObject::Create("Skins"));
    return hud;
}

} // namespace content
