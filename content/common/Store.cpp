/*
 * Builds the store screen in one pass: BuildStore makes the nodes, dresses them with pictures,
 * labels and buttons, and hands the Store component references to the parts it works on. Tab and
 * Tile make the repeated parts; Tab gives back its mark for StoreTabs, Tile its button for the
 * store's list. Clicks reach the components through Ref handles that are tested before the call.
 * Skin pictures and texts start blank or as placeholders.
 */
#include "content/common/Store.h"

#include <string>

#include "content/common/CanvasParts.h"
#include "content/common/ScreenArt.h"
#include "content/common/SkinCatalogue.h"
#include "content/common/StoreTabs.h"
#include "framework/Base.h"
#include "framework/ui/BaseButtonColor.h"
#include "framework/ui/BaseButtonScale.h"
#include "framework/ui/BaseText.h"
#include "game/screens/Store.h"
#include "game/screens/StoreButton.h"
#include "game/screens/TextHolder.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using Gulfway::UI::Store;
using namespace content::parts;

namespace content {
namespace {

const Color kBackdrop(0.1f, 0.11f, 0.21f, 1);
const Color kTab(0.24f, 0.27f, 0.46f, 1);
const Color kInk(0.14f, 0.15f, 0.26f, 1);

// Returns the mark, not the button, because the mark is what StoreTabs switches. At x -200 and 200
// the two 380 wide tabs leave 20 units between them. The mark's top edge lies at -64, 9 units
// under the button's lower edge at -55.
GameObject& Tab(Transform& parent, const char* name, float x, const char* text,
                std::function<void()> onClick) {
    GameObject& tab = Node(parent, name, Top, {x, -450}, {380, 110});
    AddButton<Torvane::UI::BaseButtonColor>(tab, kTab, art::RoundedBox(190, 55, 24), std::move(onClick));
    AddLabel<engine::Text>(Node(T(tab), "Label", Centre, {0, 0}, {360, 100}), text, {.size = 52});
    GameObject& mark = Node(T(tab), "Selected", Centre, {0, -70}, {220, 12});
    AddPanel(mark, kOrange, 6);
    return mark;
}

// Slots run from 0 to 5, three to a row: slot 4 gives 4 % 3 - 1 = 0, so it sits at x 0 in the
// lower row. Object names count from 1, so it is SkinButton5.
Gulfway::UI::StoreButton& Tile(Transform& parent, int slot) {
    // Spaced so that a selected tile (scale 1.2) does not reach its neighbours.
    const float x = static_cast<float>(slot % 3 - 1) * 340.0f;
    // Rows are 420 apart because a tile 340 high grows to 408 at scale 1.2; across, 280 grows to
    // 336 against a pitch of 340.
    const float y = slot < 3 ? 210.0f : -210.0f;
    GameObject& root = Node(parent, "SkinButton" + std::to_string(slot + 1), Centre, {x, y}, {280, 340});
    auto& button = root.AddComponent<Gulfway::UI::StoreButton>();

    // Press feedback on a child, so it does not fight the selected look's scale on the root.
    GameObject& tile = Node(T(root), "Tile", Centre, {0, 0}, {280, 340});
    AddButton<Torvane::UI::BaseButtonScale>(tile, Color(0.95f, 0.96f, 1.0f, 1), art::RoundedBox(140, 170, 22),
                                            [target = Ref<Gulfway::UI::StoreButton>(button)] {
                                                if (target) target->OnClick();
                                            });
    GameObject& icon = Node(T(tile), "SkinImage", Centre, {0, 36}, {210, 210});
    button.skinImage = AddPicture(icon, Color::White());

    GameObject& lock = Node(T(tile), "Lock", Centre, {0, 36}, {210, 210});
    AddPanel(lock, Color(0.05f, 0.05f, 0.12f, 0.5f), 40);
    AddPicture(Node(T(lock), "Padlock", Centre, {0, 0}, {110, 110}), Color::White(), art::Padlock());
    // The padlock is a child of the dimming panel, so switching this one object hides or shows
    // both.
    button.lockImage = lock;

    GameObject& coin = Node(T(tile), "Coin", Centre, {-96, -118}, {52, 52});
    AddPicture(coin, Color::White(), art::Coin());
    button.coinImage = coin;
    button.infoText = AddLabel<engine::Text>(Node(T(tile), "InfoText", Centre, {8, -118}, {270, 70}), "",
                                             {.size = 46, .color = kInk});
    return button;
}

} // namespace

void BuildStore(Transform& screens) {
    GameObject& screen = Stretch(screens, "StoreScreen");
    auto& store = screen.AddComponent<Store>();
    const Ref<Store> self(store);

    // The backdrop is a hit target: a press that misses the buttons stays in the store.
    GameObject& backdrop = Stretch(T(screen), "Backdrop");
    AddPicture(backdrop, kBackdrop).raycastTarget = true;
    ShadowedLabel(T(screen), "Title", Top, {0, -150}, {900, 140}, "STORE", {.size = 110});

    GameObject& close = Node(T(screen), "CloseButton", TopRight, {-110, -140}, {120, 120});
    AddButton<Torvane::UI::BaseButtonScale>(close, Color(0.95f, 0.32f, 0.38f, 1), art::Disc(), [self] {
        if (self) self->OnCloseStore();
    });
    AddPicture(Node(T(close), "Cross", Centre, {0, 0}, {72, 72}), Color::White(), art::Cross());

    GameObject& balance = Node(T(screen), "Coins", Top, {0, -300}, {560, 100});
    AddPanel(balance, Color(0, 0, 0, 0.3f), 50);
    auto& holder = balance.AddComponent<Gulfway::UI::TextHolder>();
    GameObject& amount = Node(T(balance), "Amount", Centre, {0, 0}, {420, 100});
    AddLabel<engine::Text>(amount, "0", {.size = 64, .color = kGold});
    holder.info = amount.AddComponent<Torvane::UI::BaseText>();
    GameObject& coin = Node(T(balance), "CoinIcon", Centre, {0, 0}, {72, 72});
    AddPicture(coin, Color::White(), art::Coin());
    holder.image = coin.AddComponent<Torvane::Core::Base>();
    store.coinsText = holder;

    auto& tabs = screen.AddComponent<StoreTabs>();
    tabs.store = store;
    // The tower tab selects the ball skins and the road tab the hole skins. Each mark must be
    // stored under the same pairing as its click, or StoreTabs would light the wrong tab.
    tabs.ballMark = Tab(T(screen), "TowerTab", -200, "TOWER", [self] {
        if (self) self->OnSelectBallSkins();
    });
    tabs.holeMark = Tab(T(screen), "RoadTab", 200, "ROAD", [self] {
        if (self) self->OnSelectHoleSkins();
    });

    // Tiles are added in slot order, so the front button, which StoreTabs reads, is the top left
    // one. The outermost tiles at scale 1.2 reach 508 across and 414 down from the centre, within
    // the grid's 520 and 420.
    GameObject& grid = Node(T(screen), "Skins", Centre, {0, -70}, {1040, 840});
    for (int slot = 0; slot < 6; ++slot)
        store.buttons.emplace_back(Tile(T(grid), slot));

    // The store's pictures are painted ahead where the game has time for it (a window's start),
    // so that opening the store paints none.
    if (auto* render = engine::RenderSystem::Find()) {
        for (const auto* skins : {&GetSkinsSettings()->ballSkins, &GetSkinsSettings()->holeSkins})
            for (const auto& skin : *skins)
                render->PaintAhead(skin.storeIcon);
        // These sizes repeat the ones used in Tile and Tab. Change them together, or the shape
        // painted here is not the one the screen shows.
        for (const auto& picture : {art::RoundedBox(140, 170, 22), art::Padlock(), art::Coin(), art::Disc(),
                                    art::Cross(), art::RoundedBox(190, 55, 24)})
            render->PaintAhead(picture);
    }

    // The lower third shows the skin in use, large, on a panel of its own.
    GameObject& shown = Node(T(screen), "Preview", Bottom, {0, 190}, {820, 280});
    AddPanel(shown, Color(0, 0, 0, 0.3f), 48);
    store.preview = AddPicture(Node(T(shown), "Picture", Centre, {-220, 0}, {230, 230}), Color::White());
    AddLabel<engine::Text>(Node(T(shown), "Caption", Centre, {150, 0}, {440, 90}), "IN USE",
                           {.size = 64, .color = kGold});

    GameObject& info = Node(T(screen), "InfoText", Bottom, {0, 420}, {1000, 100});
    // Gold with alpha 0: the line has its colour but stays invisible until its alpha is raised.
    AddLabel<engine::Text>(info, "", {.size = 60, .color = Color(kGold.r, kGold.g, kGold.b, 0)});
    store.textInfo = info.AddComponent<Torvane::UI::BaseText>();
}

} // namespace content
