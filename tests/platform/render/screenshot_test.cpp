// What a player would see: scenes rendered offscreen (SDL's offscreen driver, Mesa llvmpipe),
// checked by sampling regions of the picture rather than pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/app/OffscreenRenderer.h"
#include "platform/app/Screenshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GlDriverPin.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
const Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};

struct Average {
    float r = 0, g = 0, b = 0;
};

// Mean colour (0..255) of pixels [x0, x1) x [y0, y1), y from the bottom.
Average Mean(const Texture& image, int x0, int y0, int x1, int y1) {
    Average a;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = image.GetPixel(x, y);
            a.r += c.r;
            a.g += c.g;
            a.b += c.b;
            ++n;
        }
    if (n) a = {a.r / static_cast<float>(n), a.g / static_cast<float>(n), a.b / static_cast<float>(n)};
    return a;
}

void ExpectColor(const Texture& image, int x0, int y0, int x1, int y1, float r, float g, float b,
                 const char* what, float tolerance = 12) {
    const Average a = Mean(image, x0, y0, x1, y1);
    EXPECT_NEAR(a.r, r, tolerance) << what;
    EXPECT_NEAR(a.g, g, tolerance) << what;
    EXPECT_NEAR(a.b, b, tolerance) << what;
}

bool IsBright(Color32 c) {
    return c.r > 180 && c.g > 180 && c.b > 180;
}

class ScreenshotTest : public enginetest::EngineTest {
protected:
    ScreenshotTest() {
        Screen::SetSize(kWidth, kHeight);
        // Held open for the whole test, so the driver stays loaded while captures come and go.
        EXPECT_TRUE(offscreen.Open());
    }
    ~ScreenshotTest() override { enginetest::KeepGlDriverLoaded(); }

    Camera& MakeCamera() {
        auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
        cam.backgroundColor = kBackground;
        cam.GetGameObject().SetTag("MainCamera");
        return cam;
    }

    // "Broken": a triangle naming a vertex it does not have.
    static void MakeBrokenMesh() {
        auto broken = std::make_shared<Mesh>();
        broken->name = "Broken";
        broken->vertices = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
        broken->indices = {0, 1, 7};
        auto& bad = GameObject::Create("Bad");
        bad.AddComponent<MeshFilter>(broken);
        bad.AddComponent<MeshRenderer>().SetSharedMaterial(
            std::make_shared<Material>(ShaderKind::Unlit, Color::Red()));
    }

    GameObject& MakeCube(Vector3 position, float size, MaterialPtr material) {
        auto& go = GameObject::Create("Cube");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(Vector3(size, size, size));
        go.AddComponent<MeshFilter>(Mesh::CreateBox());
        go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
        return go;
    }

    // A UI image on `canvas` placed by anchor, anchored position and size in canvas units.
    Image& MakeImage(Transform& canvas, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
        auto& go = GameObject::CreateUI("Image");
        go.GetTransform().SetParent(&canvas, false);
        static_cast<RectTransform&>(go.GetTransform())
            .SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
        auto& image = go.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // The picture as GL draws it; the software backend draws the same frame, and must look the same.
    std::shared_ptr<Texture> Render() {
        auto image = offscreen.Render(render);
        if (!image) ADD_FAILURE() << "no offscreen context";
        if (image && compareSoftware) ExpectSameLook(*image, *RenderSoftware());
        return image;
    }

    std::shared_ptr<Texture> RenderSoftware() {
        render.RenderTo(software, kWidth, kHeight);
        return software.TakePixels();
    }

    // Block by block (20 x 20 pixels) within a few levels, and only a few pixels (edges) further off.
    static void ExpectSameLook(const Texture& gl, const Texture& cpu) {
        ASSERT_EQ(cpu.Width(), gl.Width());
        ASSERT_EQ(cpu.Height(), gl.Height());
        constexpr int kBlock = 20;
        for (int y = 0; y + kBlock <= gl.Height(); y += kBlock)
            for (int x = 0; x + kBlock <= gl.Width(); x += kBlock) {
                const Average a = Mean(gl, x, y, x + kBlock, y + kBlock),
                              b = Mean(cpu, x, y, x + kBlock, y + kBlock);
                const float worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                ASSERT_LE(worst, 6.0f) << "block at " << x << ", " << y;
            }
        std::size_t off = 0;
        for (int y = 0; y < gl.Height(); ++y)
            for (int x = 0; x < gl.Width(); ++x) {
                const Color32 a = gl.GetPixel(x, y), b = cpu.GetPixel(x, y);
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 48) ++off;
            }
        EXPECT_LT(off, gl.GetPixels32().size() / 200) << "pixels far from GL's";
    }

    RenderSystem render{runtime};
    UiSystem ui{runtime};
    OffscreenRenderer offscreen{kWidth, kHeight};
    SoftwareBackend software{kWidth, kHeight};
    bool compareSoftware = true;
};

} // namespace

TEST_F(ScreenshotTest, CubeHalfFilledImageTextAndFadedImageAppearInPlaceWithTheirColours) {
    MakeCamera();
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.GetTransform().SetRotation(Quaternion::Identity()); // shines along +z, onto the cube's front
    MakeCube({0, 0, 6}, 1.6f, std::make_shared<Material>(ShaderKind::Lit, Color::Red()));

    auto& canvasObject = GameObject::CreateUI("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    // Canvas units are reference pixels (1080 x 1920): half a screen pixel at 540 x 960.
    Image& bar = MakeImage(canvas, {0.5f, 1}, {0, -150}, {800, 100}, Color::Green());
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.5f);
    MakeImage(canvas, {0, 0.5f}, {140, 0}, {200, 200}, Color(0, 0, 1, 0.5f));
    auto& label = GameObject::CreateUI("Label");
    label.GetTransform().SetParent(&canvas, false);
    static_cast<RectTransform&>(label.GetTransform())
        .SetLayout({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {1000, 200});
    auto& text = label.AddComponent<Text>();
    text.SetText("HELLO");
    text.fontSize = 120;
    text.SetColor(Color::White());

    auto image = Render();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), kWidth);
    ASSERT_EQ(image->Height(), kHeight);

    // The lit cube: its front face (z 5.2) is a red square of about 256 pixels around the centre.
    ExpectColor(*image, 150, 360, 390, 600, 255, 0, 0, "cube front");
    ExpectColor(*image, 10, 600, 60, 700, 25.5f, 25.5f, 25.5f, "background beside the cube", 3);
    ExpectColor(*image, 410, 360, 530, 600, 25.5f, 25.5f, 25.5f, "right of the cube", 3);
    // The bar: 400 x 50 pixels centred at (270, 885), green over its left half only.
    ExpectColor(*image, 80, 865, 260, 905, 0, 255, 0, "filled half of the bar");
    ExpectColor(*image, 280, 865, 460, 905, 25.5f, 25.5f, 25.5f, "empty half of the bar", 3);
    // The faded image: half-transparent blue over the background, 100 x 100 centred at (70, 480).
    ExpectColor(*image, 30, 440, 110, 520, 0.5f * 25.5f, 0.5f * 25.5f, 0.5f * (25.5f + 255), "faded image");

    // The text: white glyph pixels inside its box (y 100..200), centred on x 270, nowhere else.
    int bright = 0, outside = 0;
    double sumX = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!IsBright(image->GetPixel(x, y))) continue;
            if (y >= 100 && y < 200) {
                ++bright;
                sumX += x;
            } else {
                ++outside;
            }
        }
    EXPECT_GT(bright, 1000) << "the text draws";
    EXPECT_EQ(outside, 0) << "white appears only where the text is";
    if (bright) {
        EXPECT_NEAR(sumX / bright, 270, 15) << "the text is centred";
    }

    // Opaque cube, then the UI: three images, the glyphs (one page), no more.
    EXPECT_EQ(offscreen.Stats().instances, 1u);
    EXPECT_LE(offscreen.Stats().drawCalls, 4u);
    const auto path = std::filesystem::path(testing::TempDir()) / "scene.png";
    EXPECT_TRUE(Screenshot::WritePng(*image, path.string()));
}

TEST_F(ScreenshotTest, FrameCaptureWritesTheRequestedFrameTopRowFirstAndOnlyThen) {
    auto& cam = MakeCamera();
    cam.backgroundColor = Color::Blue();
    // A red cube that reaches the top half of the picture only.
    MakeCube({0, 3, 6}, 2, std::make_shared<Material>(ShaderKind::Unlit, Color::Red()));
    const auto path = std::filesystem::path(testing::TempDir()) / "frame3.png";
    std::filesystem::remove(path);
    FrameCapture capture(runtime, {.frame = 3, .path = path.string(), .width = 270, .height = 480});
    EXPECT_EQ(Screen::Width(), 270);
    Frames(2);
    EXPECT_FALSE(capture.Done());
    EXPECT_FALSE(std::filesystem::exists(path));
    Frames(1);
    ASSERT_TRUE(capture.Done());
    ASSERT_TRUE(capture.Succeeded());

    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    auto at = [&](int x, int yFromTop) { return png + (static_cast<std::size_t>(yFromTop) * w + x) * 4; };
    // The cube's centre is 3 units up: the upper part of the picture (PNG rows run top down).
    EXPECT_EQ(at(135, 100)[0], 255);
    EXPECT_EQ(at(135, 100)[2], 0);
    EXPECT_EQ(at(135, 400)[0], 0);
    EXPECT_EQ(at(135, 400)[2], 255);
    stbi_image_free(png);
    Frames(2);
    EXPECT_TRUE(log.Contains("Screenshot written"));
    EXPECT_EQ(log.Count("Screenshot written"), 1u) << "one capture only";
}

namespace {

// A shader of a game's own, registered from outside the engine: every fragment right of "_CutX"
// is cut, the surface blends to "_Top" upwards (a colour that falls back to black) and the
// light's result is scaled by "_Gain"; lit and fogged.
MaskLanes CutRight(const FragmentLanes& in, const Vector4* uniforms) {
    return ~(in.world[0] > uniforms[0].x);
}
void BlendUp(FloatLanes (&base)[4], const float (&color)[4], const FloatLanes (&texel)[4],
             const FragmentLanes& in, const Vector4* uniforms) {
    const float top[4] = {uniforms[1].x, uniforms[1].y, uniforms[1].z, uniforms[1].w};
    for (int i = 0; i < 4; ++i)
        base[i] = (color[i] + (top[i] - color[i]) * lanes::Clamp01(in.uv[1])) * texel[i];
}
void Gain(FloatLanes (&rgb)[3], const FragmentLanes&, const Vector4* uniforms) {
    for (FloatLanes& c : rgb)
        c = lanes::Clamp01(c * uniforms[2].x);
}

ShaderId FixtureShader() {
    ShaderDefinition d;
    d.name = "Test.CutBlendGain";
    d.uniforms = {{"_CutX", "u_cutX", UniformType::Float, {}},
                  {"_Top", "u_top", UniformType::Color, {0, 0, 0, 1}},
                  {"_Gain", "u_gain", UniformType::Float, {1, 0, 0, 0}}};
    d.glslDeclarations = "float Gained(float c) { return clamp(c * u_gain, 0.0, 1.0); }\n";
    d.glslClip = "    if (v_world.x > u_cutX) discard;\n";
    d.glslBase = "mix(v_color, u_top, clamp(v_uv.y, 0.0, 1.0)) * texture(u_texture, v_uv)";
    d.glslColor = "    rgb = vec3(Gained(rgb.r), Gained(rgb.g), Gained(rgb.b));\n";
    d.cpuClip = CutRight;
    d.cpuBase = BlendUp;
    d.cpuColor = Gain;
    return RegisterShader(std::move(d));
}

} // namespace

TEST_F(ScreenshotTest, AShaderRegisteredFromOutsideTheEngineDrawsWithItsUniformsInBothBackends) {
    auto& cam = MakeCamera();
    cam.GetTransform().SetPosition({0, 10, 0});
    cam.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0)); // looking straight down
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0)); // straight down: full light
    auto material = std::make_shared<Material>(FixtureShader(), Color(0.2f, 0.4f, 0.8f));
    material->SetFloat("_CutX", 2.0f);
    auto& plane = GameObject::Create("Ground");
    plane.AddComponent<MeshFilter>(Mesh::CreatePlane({20, 20}));
    plane.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    // World x = 2 on the ground is 2 / (10 tan 30) of the half-width right of centre.
    const int cutX = 270 + static_cast<int>(2.0f / (10 * std::tan(30 * Mathf::Deg2Rad)) * (kHeight / 2.0f));
    auto image = Render(); // Render compares the software backend's picture with GL's
    ASSERT_TRUE(image);
    ExpectColor(*image, cutX + 10, 470, cutX + 20, 490, 25.5f, 25.5f, 25.5f, "cut right of _CutX", 3);
    // The middle of the plane: half way up, so half way to "_Top", black when the material has none.
    ExpectColor(*image, 260, 470, 280, 490, 0.1f * 255, 0.2f * 255, 0.4f * 255, "drawn left of _CutX", 6);

    material->SetFloat("_CutX", 20.0f);
    material->SetColor("_Top", Color(1, 1, 0, 1));
    material->SetFloat("_Gain", 0.5f);
    image = Render();
    ExpectColor(*image, cutX + 10, 470, cutX + 20, 490, 0.3f * 255, 0.35f * 255, 0.2f * 255,
                "uncut, half way to yellow, halved by _Gain", 6);
}

TEST_F(ScreenshotTest, LitFacesKeepTheAmbientTermFromTheLightAndFogVeilsFarObjects) {
    MakeCamera();
    auto cubeMaterial = std::make_shared<Material>(ShaderKind::Lit, Color::Red());
    MakeCube({0, 0, 6}, 2, cubeMaterial);

    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0)); // shining towards the camera
    cubeMaterial->SetColor(Color::Red());
    auto image = Render();
    ASSERT_TRUE(image);
    ExpectColor(*image, 260, 470, 280, 490, 0.45f * 255, 0, 0, "unlit side: ambient only");
    sun.GetTransform().SetRotation(Quaternion::Identity());
    image = Render();
    ExpectColor(*image, 260, 470, 280, 490, 255, 0, 0, "lit side");
    cubeMaterial->SetColor(Color(0.6f, 0.4f, 0.4f));

    // Fog: the same cube far away takes the fog colour.
    auto& fog = GameObject::Create("Fog").AddComponent<Fog>();
    fog.color = Color(1, 1, 1);
    fog.startDistance = 10;
    fog.endDistance = 20;
    cubeMaterial->shader = ShaderKind::Unlit;
    image = Render();
    ExpectColor(*image, 260, 470, 280, 490, 0.6f * 255, 0.4f * 255, 0.4f * 255, "near: no fog");
    for (GameObject* root : runtime.Roots())
        if (root->Name() == "Cube") root->GetTransform().SetPosition({0, 0, 30});
    image = Render();
    ExpectColor(*image, 266, 476, 274, 484, 255, 255, 255, "beyond the fog's end", 4);
}

TEST_F(ScreenshotTest, ParticlesAndTrailsDrawWithTheColoursTheGameSets) {
    MakeCamera();
    auto& burst = GameObject::Create("CubeParticles");
    burst.SetActive(false);
    burst.GetTransform().SetPosition({0, 0, 5});
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.gravityModifier = 0;
    particles.startSpeed = 0.5f;
    particles.startSize = 0.3f;
    particles.randomSeed = 7;
    auto& pr = burst.AddComponent<ParticleSystemRenderer>();
    pr.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Particle, Color::White()));
    burst.SetActive(true); // the burst starts on enable
    pr.SharedMaterial()->SetColor(Color::Green());

    auto& bullet = GameObject::Create("Projectile");
    bullet.GetTransform().SetPosition({-1.5f, 1.5f, 5});
    auto& trail = bullet.AddComponent<TrailRenderer>();
    trail.startWidth = 0.4f;
    trail.endWidth = 0.4f;
    trail.time = 10;
    trail.endColor = Color::White();
    auto trailMaterial = std::make_shared<Material>(ShaderKind::Particle, Color::White());
    trailMaterial->SetColor("_TintColor", Color::Magenta());
    trail.SetSharedMaterial(trailMaterial);
    Frames(1);
    bullet.GetTransform().SetPosition({1.5f, 1.5f, 5});
    Frames(1);

    auto image = Render();
    ASSERT_TRUE(image);
    int green = 0, magenta = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 c = image->GetPixel(x, y);
            if (c.g > 200 && c.r < 60 && c.b < 60) ++green;
            if (c.r > 200 && c.b > 200 && c.g < 60) ++magenta;
        }
    EXPECT_GT(green, 200) << "the burst shows in its material colour";
    // The trail is a 3-unit magenta ribbon 1.5 units above the centre (166 pixels a unit at z 5).
    ExpectColor(*image, 250, 722, 290, 736, 255, 0, 255, "trail");
    EXPECT_GT(magenta, 2000);
}

TEST_F(ScreenshotTest, BrokenMeshOrTextureIsLoggedAndTheRestStillDraws) {
    compareSoftware = false; // each backend logs what it cannot draw: the software one below
    MakeCamera();
    MakeBrokenMesh();
    auto texture = std::make_shared<Texture>(4, 4, Color32(0, 255, 0, 255));
    auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
    material->SetMainTexture(texture);
    MakeCube({0, 0, 6}, 2, material);
    auto image = Render();
    ASSERT_TRUE(image);
    EXPECT_EQ(log.Count("Mesh 'Broken' refers to vertex 7 of 3", LogLevel::Error), 1u);
    ExpectColor(*image, 250, 460, 290, 500, 0, 255, 0, "textured cube");
    image = Render();
    EXPECT_EQ(log.Count("Mesh 'Broken'"), 1u) << "logged once, not every frame";
}

TEST_F(ScreenshotTest, WorldSpaceCanvasesDrawInTheSceneForCamerasThatSeeTheirLayer) {
    auto& cam = MakeCamera();
    // A hit-point label on a wall block: a world-space canvas 2 x 1 units, 5 units ahead.
    auto& canvasObject = GameObject::CreateUI("Canvas10th");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    auto& root = static_cast<RectTransform&>(canvasObject.GetTransform());
    root.SetSizeDelta({200, 100});
    root.SetPosition({0, 0, 5});
    root.SetLocalScale({0.01f, 0.01f, 0.01f});
    Image& plate = MakeImage(root, {0.5f, 0.5f}, {0, 0}, {200, 100}, Color::Yellow());
    (void)plate;
    auto image = Render();
    ASSERT_TRUE(image);
    // 1 unit is 166 pixels at z 5: the plate spans about 332 x 166 around the centre.
    ExpectColor(*image, 130, 420, 410, 540, 255, 235, 4, "the plate");
    ExpectColor(*image, 130, 600, 410, 650, 25.5f, 25.5f, 25.5f, "above it", 3);

    canvasObject.SetLayer(5);
    cam.cullingMask = ~(1u << 5);
    image = Render();
    ExpectColor(*image, 130, 420, 410, 540, 25.5f, 25.5f, 25.5f, "layer not seen", 3);
}

TEST_F(ScreenshotTest, ARendererMadeOnAnotherThreadDrawsWhatOneMadeHereDraws) {
    MakeCamera();
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetRotation(Quaternion::Euler(30, 20, 0));
    MakeCube({0, 0, 6}, 1.6f, std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.5f, 0.2f)));
    auto& canvasObject = GameObject::CreateUI("Canvas");
    canvasObject.AddComponent<Canvas>();
    MakeImage(canvasObject.GetTransform(), {0, 0.5f}, {140, 0}, {200, 200}, Color(0, 0, 1, 0.5f));

    OffscreenRenderer background(kWidth / 2, kHeight / 2);
    background.OpenInBackground();
    background.OpenInBackground(); // a second call while the first is under way changes nothing
    const auto here = Render();
    background.Resize(kWidth, kHeight); // takes the context over, at the size asked for last
    const auto there = background.Render(render);
    EXPECT_TRUE(background.IsOpen());
    ASSERT_TRUE(here && there);
    ASSERT_EQ(there->Width(), kWidth);
    EXPECT_TRUE(here->GetPixels32() == there->GetPixels32());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(ScreenshotTest, TheSoftwareBackendLogsABrokenMeshAndTextureOnceAndDrawsTheRest) {
    MakeCamera();
    MakeBrokenMesh();
    auto empty = std::make_shared<Texture>();
    empty->name = "Empty";
    auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::Green());
    material->SetMainTexture(empty);
    MakeCube({0, 0, 6}, 2, material);
    for (int i = 0; i < 2; ++i) {
        const auto image = RenderSoftware();
        ExpectColor(*image, 250, 460, 290, 500, 0, 255, 0, "the cube in its colour, the texture as white");
        ExpectColor(*image, 10, 10, 60, 60, 25.5f, 25.5f, 25.5f, "the background");
    }
    EXPECT_EQ(log.Count("Mesh 'Broken' refers to vertex 7 of 3", LogLevel::Error), 1u);
    EXPECT_EQ(log.Count("Texture 'Empty' (0x0) has 0 pixels; drawn plain white", LogLevel::Error), 1u);
    EXPECT_TRUE(software.TakePixels()->GetPixels32().empty()) << "the pixels were handed over";
}

// A run picture is captured on the game's thread and drawn on another while the game goes on:
// what it shows is the frame as it was, and the next capture sees every change since.
TEST_F(ScreenshotTest, ACapturedFrameDrawsAsItWasWhateverTheSceneDoesNext) {
    MakeCamera();
    auto texture = std::make_shared<Texture>(2, 2, Color32(255, 0, 0, 255));
    auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
    material->SetMainTexture(texture);
    auto mesh = Mesh::CreateBox();
    auto& cube = GameObject::Create("Cube");
    cube.GetTransform().SetPosition({0, 0, 6});
    cube.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    cube.AddComponent<MeshFilter>(mesh);
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(material);

    render.RenderTo(software, kWidth, kHeight);
    const SoftwareBackend::Drawing drawing = software.TakeDrawing();
    EXPECT_TRUE(software.TakePixels()->GetPixels32().empty()) << "the capture was handed over";
    // The scene changes before the picture is drawn: new pixels, a mesh edited in place.
    texture->SetPixels32(2, 2, std::vector<Color32>(4, Color32(0, 0, 255, 255)));
    for (Vector3& v : mesh->vertices)
        v = v * 0.5f;
    mesh->MarkChanged();

    std::shared_ptr<Texture> before, again;
    std::thread painter([&] {
        before = drawing();
        again = drawing();
    });
    painter.join();
    ASSERT_TRUE(before && again);
    ExpectColor(*before, 250, 460, 290, 500, 255, 0, 0, "the cube's middle, red as captured");
    ExpectColor(*before, 130, 460, 160, 500, 255, 0, 0, "the whole cube, as captured");
    EXPECT_TRUE(before->GetPixels32() == again->GetPixels32()) << "a drawing draws the same each time";

    const auto after = RenderSoftware();
    ExpectColor(*after, 250, 460, 290, 500, 0, 0, 255, "the cube's middle in its new pixels");
    ExpectColor(*after, 130, 460, 160, 500, 25.5f, 25.5f, 25.5f, "the half-size cube leaves this bare", 3);
    DestroyImmediate(cube);
    ExpectColor(*RenderSoftware(), 250, 460, 290, 500, 25.5f, 25.5f, 25.5f, "nothing once it is gone", 3);
}

#if defined(__linux__)
// A machine of two cores (here: this thread pinned to two) draws pictures beside the game's
// thread on one thread, not eight.
TEST(SoftwareBackendThreads, DrawingBesideTheGameLeavesItsCoreToTheGame) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "fewer than two cores to pin to";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    const int pinned = SoftwareBackend::SpareThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(SoftwareBackend::SpareThreads(),
              std::clamp(CPU_COUNT(&before) - 1, 1, SoftwareBackend::MaxThreads));
}
#endif
