// Text measuring, rich text, line layout, the overlay pass, and a missing or broken font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {

class TextTest : public UiFixture {
protected:
    // Makes a text with no canvas above it, which is enough for measuring. A call creates a new
    // object, so earlier results stay unaffected.
    Text& MakeText(const std::string& s, float size = 40) {
        auto& t = GameObject::CreateUI("Text").AddComponent<Text>();
        t.SetText(s);
        t.fontSize = size;
        return t;
    }
};

class FpsLabel : public GuiBehaviour {
public:
    void OnGUI() override {
        GuiStyle style;
        style.alignment = TextAnchor::UpperRight;
        // Integer division drops the fraction: at a height of 960, 1920 / 75 = 25.6 becomes 25,
        // and the label height below, 1920 / 100 = 19.2, becomes 19. The overlay test expects
        // these numbers.
        style.fontSize = Screen::Height() * 2 / 75;
        style.textColor = Color(0, 0, 0.5f, 1);
        Gui::Label(
            Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height() * 2 / 100)),
            "16.7 ms (60 fps)", style);
    }
};

// Restores the default font paths after a test that breaks them.
struct FontPaths {
    // The paths are read at construction, so an object of this type has to exist before the test
    // changes them. The destructor puts them back even when a failed ASSERT leaves the test early.
    std::string regular = Font::DefaultPath(false), bold = Font::DefaultPath(true);
    ~FontPaths() {
        Font::SetDefaultPath(false, regular);
        Font::SetDefaultPath(true, bold);
    }
};

} // namespace

TEST_F(TextTest, PreferredWidthComesFromTheFontsMetrics) {
    ASSERT_NE(Font::Default(false), nullptr) << "DejaVu Sans is installed with the project's packages";
    const float narrow = MakeText("iiii").PreferredWidth();
    const float wide = MakeText("WWWW").PreferredWidth();
    EXPECT_GT(wide, narrow * 2.5f) << "glyphs have their own advances";
    const float w100 = MakeText("100").PreferredWidth();
    EXPECT_NEAR(MakeText("100", 80).PreferredWidth(), 2 * w100, 0.01f) << "widths scale with the size";
    // Three digits at size 40 come to about 3 * 0.64 * 40 = 77, inside the bounds 60 and 88.
    EXPECT_GT(w100, 40 * 1.5f);
    EXPECT_LT(w100, 40 * 2.2f); // digits are about 0.64 em in DejaVu Sans
    Text& bold = MakeText("100");
    bold.bold = true;
    EXPECT_GT(bold.PreferredWidth(), w100);
    EXPECT_NEAR(MakeText("12\n100").PreferredWidth(), w100, 0.01f) << "the widest line";
    EXPECT_EQ(MakeText("").PreferredWidth(), 0.0f);

    auto& rich = GameObject::CreateUI("Rich").AddComponent<RichText>();
    rich.fontSize = 40;
    rich.SetText("<color=#ff0000>100</color>");
    EXPECT_NEAR(rich.PreferredWidth(), w100, 0.01f) << "tags take no room";
}

TEST_F(TextTest, RichTagsSetColourBoldAndSizeAndBrokenTagsShowAsWritten) {
    std::vector<StyledChar> chars;
    TextLayout::Parse(
        "a<b>b</b><size=20>c</size><color=#00ff0080>d</color><color=red>e</color><x>f<size=oops>", 10, false,
        true, chars);
    std::u32string text;
    for (const StyledChar& c : chars)
        text += c.codepoint;
    // The unknown tag and the size that is no number stay in the text as written, while the tags
    // that were understood are gone.
    EXPECT_EQ(text, U"abcde<x>f<size=oops>");
    EXPECT_FALSE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
    EXPECT_EQ(chars[2].size, 20.0f);
    EXPECT_EQ(chars[1].size, 10.0f);
    ASSERT_TRUE(chars[3].hasColor);
    // The last pair of the eight hex digits is the alpha, 0x80 = 128.
    EXPECT_EQ(chars[3].color, Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(chars[4].color, Color::Red());
    // Index 5 is the "<" of the unknown tag. The closing tag before it has ended the red.
    EXPECT_FALSE(chars[5].hasColor);

    TextLayout::Parse("<b>x</b>\xC3\xA9\xFF", 10, false, false, chars); // plain text keeps its tags
    // The tags and the x count as 8 characters, the two bytes C3 A9 as one and the lone FF as one.
    // The vector still held the earlier result, so Parse has to replace its content and not
    // append.
    ASSERT_EQ(chars.size(), 10u);
    EXPECT_EQ(chars[8].codepoint, U'\u00E9');
    EXPECT_EQ(chars[9].codepoint, U'\uFFFD') << "a broken byte shows as the replacement character";
}

TEST_F(TextTest, LinesWrapAtSpacesAndAlignInTheirBox) {
    std::vector<LaidGlyph> glyphs;
    TextLayout layout;
    TextSettings s;
    s.fontSize = 20;
    s.wrap = true;
    const float wordWidth = TextLayout::PreferredWidth("word", 20, false, false);
    // The box is 2.5 words wide: two words and the space between them fit, a third word does not.
    layout.Layout("word word word", s, {wordWidth * 2.5f, 200}, glyphs);
    // Spaces yield no glyph, so 3 * 4 letters remain and the words begin at the indices 0, 4 and
    // 8.
    ASSERT_EQ(glyphs.size(), 12u);
    EXPECT_EQ(glyphs[0].pen.y, glyphs[4].pen.y) << "two words fit on the first line";
    EXPECT_LT(glyphs[8].pen.y, glyphs[0].pen.y) << "the third wraps";
    // The space at the break does not indent the new line.
    EXPECT_EQ(glyphs[8].pen.x, 0.0f);

    s.wrap = false;
    s.alignment = TextAnchor::MiddleRight;
    layout.Layout("word", s, {300, 100}, glyphs);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_NEAR(glyphs[0].pen.x, 300 - wordWidth, 0.01f);
    Font* font = Font::Default(false);
    // Here y grows upwards. The top of the centred line lies at (100 + line height) / 2, and the
    // pen sits on the baseline, one ascent below that.
    const float middle = (100 + font->LineHeight(20)) / 2 - font->Ascent(20);
    EXPECT_NEAR(glyphs[0].pen.y, middle, 0.01f);
}

TEST_F(TextTest, OverlayPassCollectsTheLabelsOfEnabledGuiBehavioursOnly) {
    auto& go = GameObject::Create("FPS");
    go.AddComponent<FpsLabel>();
    const auto& labels = ui.RunGuiPass();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(labels[0].style.fontSize, 25);
    EXPECT_EQ(labels[0].rect.height, 19.0f);
    go.SetActive(false);
    EXPECT_TRUE(ui.RunGuiPass().empty());
    // Labels are taken in while a pass runs. This call comes after the pass, so it must leave
    // nothing behind.
    Gui::Label(Rect(0, 0, 10, 10), "outside a pass");
    EXPECT_TRUE(ui.GuiLabels().empty());

    // Drawn over everything, in the top right corner.
    go.SetActive(true);
    OverlayList overlay;
    ui.BuildOverlay(overlay, 540, 960);
    ASSERT_FALSE(overlay.vertices.empty());
    float minY = 1e9f, maxX = 0;
    for (const DynamicVertex& v : overlay.vertices) {
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
    }
    // The label's rectangle counts y down from the top of the screen, but the overlay's vertices
    // count it upwards, so a label at y 0 comes out just below 960.
    EXPECT_GT(minY, 960 - 35) << "in the top band (descenders may pass the label's 19 pixels)";
    EXPECT_GT(maxX, 530);
    // The blue of 0.5 becomes 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(overlay.vertices[0].color, Color32(0, 0, 128, 255));
}

TEST_F(TextTest, AMissingFontIsLoggedOnceAndTextIsSkippedWithoutACrash) {
    // Declared before the paths are broken, so it saves the working ones and restores them when
    // the test ends.
    FontPaths restore;
    Font::SetDefaultPath(false, "/nonexistent/DejaVuSans.ttf");
    Font::SetDefaultPath(true, "/nonexistent/DejaVuSans-Bold.ttf");
    Canvas& canvas = MakeCanvas();
    auto& label = MakeRect("Label", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100}).AddComponent<Text>();
    label.SetText("Score 12");
    OverlayList overlay;
    ui.BuildOverlay(overlay, 540, 960);
    // The second build meets the same missing font, but the error count below stays at one, so a
    // failed load is not reported per frame.
    ui.BuildOverlay(overlay, 540, 960);
    EXPECT_TRUE(overlay.vertices.empty());
    EXPECT_EQ(log.Count("/nonexistent/DejaVuSans.ttf", LogLevel::Error), 1u);
    // "Score 12" has 8 characters and the label sets no font size, so the 36 is its own default: 8
    // * 36 * 0.55 = 158.4.
    EXPECT_NEAR(label.PreferredWidth(), 8 * 36 * 0.55f, 0.01f) << "an estimate keeps layouts going";
}

TEST_F(TextTest, AFontFileThatIsNoFontIsLoggedAndNotLoaded) {
    enginetest::TempFolder folder;
    // A directory under a font's name exists but cannot be read as a file, so checking for
    // existence would not be enough.
    std::filesystem::create_directories(folder / "folder.ttf");
    enginetest::WriteBytes(folder / "empty.ttf", {});
    enginetest::WriteBytes(folder / "text.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    const struct {
        const char* file;
        const char* logged;
    } cases[] = {
        {"missing.ttf", "cannot be read"},
        {"folder.ttf", "cannot be read"},
        {"empty.ttf", "is not a TrueType font"},
        {"text.ttf", "is not a TrueType font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared so that the count below belongs to this file alone.
        log.Clear();
        const std::string path = (folder / c.file).string();
        EXPECT_EQ(Font::Load(path), nullptr);
        // The quote that closes the path in the message ties the reason to this exact file.
        EXPECT_EQ(log.Count(path + "' " + c.logged, LogLevel::Error), 1u);
    }
    // The installed font, read whole, measures as before.
    const auto font = Font::Load(Font::DefaultPath(false));
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->Advance(U'W', 40), font->Advance(U'i', 40) * 2);
}
