#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"

using namespace hh;

namespace {

struct Rgb {
    int r, g, b;
};

// Draws real frames in a small window; skipped where no display can be opened (run the suite
// under xvfb-run to include them).
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (_window || !_why.empty())
            return;  // a repeated run keeps the window (or the reason there is none)
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            _why = "no DISPLAY or WAYLAND_DISPLAY (run under xvfb-run -a)";
            return;
        }
        WindowOptions options;
        options._width = 320;
        options._height = 240;
        options._vsync = false;
        // Kept for the whole run: closing it unloads the GL driver, whose own leftovers would
        // then show under the leak checker without a module to name.
        _window = Window::Create(options, _why).release();
    }
    void SetUp() override {
        if (!_window)
            GTEST_SKIP() << "screenshot tests skipped: " << _why;
        _renderer = std::make_unique<Renderer>(_engine, _window);
        Object* cam = _engine.GetWorld().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 1, -6});
        _camera = cam->AddComponent<Camera>();
        _camera->_backgroundColor = {0.2f, 0.4f, 0.8f, 1};
    }
    void TearDown() override { _renderer.reset(); }

    // Runs one frame; `overlay` makes the canvas calls of that frame.
    void Shoot(const std::function<void(Renderer&)>& overlay = nullptr) {
        _engine.Frame(1.0 / 60);
        if (overlay)
            overlay(*_renderer);
        _window->SetCapture(true);
        _window->Present();
        _pixels = &_window->CapturedFrame(_width, _height);
        ASSERT_EQ(_width, 320);
        ASSERT_EQ(_height, 240);
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = _pixels->data() + (size_t(y) * size_t(_width) + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    MeshRenderer* AddMesh(MeshKind kind, Vec3 position, Color color, float emission) {
        Object* o = _engine.GetWorld().CreateObject("Mesh");
        o->GetTransform().SetPosition(position);
        auto* m = o->AddComponent<MeshRenderer>();
        m->_mesh = kind;
        m->_material._color = color;
        m->_material._emission = emission;
        return m;
    }
    // Bright pixels and their bounds.
    struct Blob {
        int _count = 0, _x0 = 1 << 30, _y0 = 1 << 30, _x1 = -1, _y1 = -1;
    };
    Blob Bright(int threshold) const {
        Blob b;
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                const Rgb c = At(x, y);
                if (c.r < threshold || c.g < threshold || c.b < threshold)
                    continue;
                ++b._count;
                b._x0 = std::min(b._x0, x), b._y0 = std::min(b._y0, y);
                b._x1 = std::max(b._x1, x), b._y1 = std::max(b._y1, y);
            }
        return b;
    }

    static Window* _window;
    static std::string _why;
    Engine _engine;
    std::unique_ptr<Renderer> _renderer;
    Camera* _camera = nullptr;
    const std::vector<uint8_t>* _pixels = nullptr;
    int _width = 0, _height = 0;
};
Window* ScreenshotTest::_window = nullptr;
std::string ScreenshotTest::_why;

void ExpectColor(Rgb got, Rgb want, int tolerance, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

}  // namespace

TEST_F(ScreenshotTest, BoxInTheMiddleOverTheBackground) {
    AddMesh(MeshKind::Box, {0, 1, 0}, {1, 0, 0, 1}, 1);
    Shoot();
    ExpectColor(At(160, 120), {255, 0, 0}, 3, "centre");
    for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 237}, {317, 237}})
        ExpectColor(At(x, y), {51, 102, 204}, 3, "corner");
}

TEST_F(ScreenshotTest, SunShadowsAndFogShadeTheGround) {
    Object* sun = _engine.GetWorld().CreateObject("Sun");
    sun->GetTransform().SetRotation(math::FromEuler({60, 180, 0}));
    auto* light = sun->AddComponent<Light>();
    light->_type = LightType::Directional;
    light->_color = {1, 1, 1, 1};
    Object* settings = _engine.GetWorld().CreateObject("Settings");
    auto* air = settings->AddComponent<RenderSettings>();
    air->_fogColor = {0.9f, 0.5f, 0.3f, 1};
    air->_fogDensity = 5;  // thick beyond the focus
    air->_fogStart = 0;
    _camera->GetTransform().SetPosition({0, 6, -6});
    _camera->GetTransform().SetRotation(math::FromEuler({45, 0, 0}));
    AddMesh(MeshKind::Plane, {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1}, 0)->_size = {200, 1, 200};
    // A tall pillar in front of the camera's focus, so its shadow falls towards the camera.
    AddMesh(MeshKind::Box, {0, 1.5f, 0.5f}, {0.6f, 0.6f, 0.6f, 1}, 0)->_size = {1, 3, 1};
    Shoot();
    const Vec2 screen(320, 240);
    auto pixelOf = [&](Vec3 world) {
        const Vec3 p = _camera->WorldToScreenPoint(world, screen);
        return At(int(p.x), int(p.y));
    };
    const Rgb shadowed = pixelOf({0, 0, -0.6f}), open = pixelOf({2.5f, 0, -0.6f});
    EXPECT_LT(shadowed.r + 40, open.r) << "the pillar's shadow is darker than the open ground";
    // Far beyond the focus the ground takes the fog's colour.
    ExpectColor(At(160, 2), {230, 128, 77}, 12, "fogged far ground");
}

// The ground's fog starts beyond the camera's focus. Seen from above at a slant through an
// orthographic camera, the top of the view lies beyond it and the bottom short of it.
TEST_F(ScreenshotTest, FogShowsOnTheFarGroundOfASlantedOrthographicView) {
    Object* settings = _engine.GetWorld().CreateObject("Settings");
    auto* air = settings->AddComponent<RenderSettings>();
    air->_fogColor = {0.9f, 0.5f, 0.3f, 1};
    air->_fogDensity = 5;
    air->_fogStart = 1;
    _camera->_orthographic = true;
    _camera->_orthographicSize = 4;
    _camera->GetTransform().SetPosition({0, 6, -10});
    _camera->GetTransform().SetRotation(math::FromEuler({30, 0, 0}));
    AddMesh(MeshKind::Plane, {0, 0, 0}, {0.2f, 0.6f, 0.2f, 1}, 1)->_size = {200, 1, 200};
    Shoot();
    ExpectColor(At(160, 2), {230, 128, 77}, 12, "the far ground, in the fog");
    ExpectColor(At(160, 237), {51, 153, 51}, 12, "the near ground, clear");
}

// A flat mesh is lit as the same face of a box beside it, from above and from below.
TEST_F(ScreenshotTest, AFlatMeshIsLitAsTheSameFaceOfABox) {
    Object* sun = _engine.GetWorld().CreateObject("Sun");
    sun->GetTransform().SetRotation(math::FromEuler({60, 180, 0}));
    auto* light = sun->AddComponent<Light>();
    light->_type = LightType::Directional;
    light->_color = {1, 1, 1, 1};
    const Color grey{0.6f, 0.6f, 0.6f, 1};
    AddMesh(MeshKind::Plane, {-1.2f, 0, 0}, grey, 0);
    AddMesh(MeshKind::Box, {1.2f, -0.5f, 0}, grey, 0);
    const Vec2 screen(320, 240);
    auto pixelOf = [&](Vec3 world) {
        const Vec3 p = _camera->WorldToScreenPoint(world, screen);
        return At(int(p.x), int(p.y));
    };
    Rgb plane[2], box[2];
    for (int side = 0; side < 2; ++side) {
        const float pitch = side == 0 ? 80.0f : -80.0f;
        SCOPED_TRACE(side == 0 ? "from above" : "from below");
        const float s = std::sin(pitch * math::kDeg2Rad);
        _camera->GetTransform().SetPosition({0, 5 * s, -5 * std::cos(pitch * math::kDeg2Rad)});
        _camera->GetTransform().SetRotation(math::FromEuler({pitch, 0, 0}));
        Shoot();
        plane[side] = pixelOf({-1.2f, 0, 0});
        box[side] = pixelOf({1.2f, side == 0 ? 0.0f : -1.0f, 0});
        ExpectColor(plane[side], box[side], 4, "the plane and the box's face");
    }
    EXPECT_GT(plane[0].r, plane[1].r + 30) << "the sun lights the top, not the underside";
}

TEST_F(ScreenshotTest, StrikethroughDrawsALineThroughTheLabel) {
    Object* o = _engine.GetWorld().CreateObject("Label");
    o->GetTransform().SetPosition({0, 1, 0});
    auto* label = o->AddComponent<TextLabel3D>();
    label->_text = "      ";  // spaces only: any bright pixel is the strike line
    label->_fontSize = 1;
    label->_color = {1, 1, 1, 1};
    Shoot();
    EXPECT_EQ(Bright(200)._count, 0);

    label->SetFontStyle(kFontStrikethrough | kFontBold);
    Shoot();
    const Blob line = Bright(200);
    ASSERT_GT(line._count, 0);
    const int width = line._x1 - line._x0 + 1, height = line._y1 - line._y0 + 1;
    EXPECT_GT(width, 60);
    EXPECT_LT(height * 6, width) << "a thin horizontal line";
    EXPECT_NEAR((line._x0 + line._x1) * 0.5, 160, 3) << "centred under the label's origin";

    label->_text = "HH";
    label->SetFontStyle(kFontNormal);
    Shoot();
    const Blob letters = Bright(200);
    EXPECT_GT(letters._count, 200);
    EXPECT_NEAR((letters._x0 + letters._x1) * 0.5, 160, 4);
}

TEST_F(ScreenshotTest, AFillFromTheRightShowsTheRightOfItsTexture) {
    // Four texels: red, red, green, green. A quarter filled from the right is all green.
    const uint8_t texels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    uint32_t texture = 0;
    Shoot([&](Renderer& r) {
        texture = r.CreateTexture(4, 1, texels);
        Quad2D bar;
        bar._min = {0, 100};
        bar._max = {200, 140};
        bar._color = {1, 1, 1, 1};
        bar._texture = texture;
        bar._fill = FillMethod::Horizontal;
        bar._fillOrigin = 1;
        bar._fillAmount = 0.25f;
        r.DrawQuad(bar);
    });
    ASSERT_NE(texture, 0u);
    ExpectColor(At(160, 120), {0, 255, 0}, 2, "the filled quarter, at the right");
    ExpectColor(At(190, 120), {0, 255, 0}, 2, "its right end");
    ExpectColor(At(100, 120), {51, 102, 204}, 2, "the empty part shows the background");
}

TEST_F(ScreenshotTest, CanvasQuadsAndTextDrawOnTopInOrder) {
    AddMesh(MeshKind::Box, {0, 1, 0}, {1, 0, 0, 1}, 1)->_size = {20, 20, 1};  // fills the view
    Shoot([](Renderer& r) {
        Quad2D bar;
        bar._min = {0, 0};
        bar._max = {100, 40};
        bar._color = {0, 1, 0, 1};
        bar._fill = FillMethod::Horizontal;
        bar._fillAmount = 0.5f;
        r.DrawQuad(bar);
        Quad2D clipped;
        clipped._min = {200, 0};
        clipped._max = {320, 40};
        clipped._color = {0, 0, 1, 1};
        clipped._clip = {200, 0, 260, 40};
        r.DrawQuad(clipped);
        Quad2D over;  // drawn later, so it covers the first bar's left end
        over._min = {0, 0};
        over._max = {20, 20};
        over._color = {1, 1, 1, 1};
        r.DrawQuad(over);
        Quad2D pie;  // a quarter, clockwise from the top
        pie._min = {240, 160};
        pie._max = {320, 240};
        pie._color = {1, 1, 0, 1};
        pie._fill = FillMethod::Radial;
        pie._fillOrigin = 2;
        pie._fillAmount = 0.25f;
        r.DrawQuad(pie);
        Text2D text;
        text._text = "OK";
        text._min = {100, 150};
        text._max = {220, 230};
        text._size = 60;
        text._color = {1, 1, 1, 1};
        r.DrawText(text);
    });
    ExpectColor(At(30, 20), {0, 255, 0}, 2, "filled half of the bar");
    ExpectColor(At(70, 20), {255, 0, 0}, 2, "empty half shows the scene");
    ExpectColor(At(10, 10), {255, 255, 255}, 2, "later quad on top");
    ExpectColor(At(230, 20), {0, 0, 255}, 2, "inside the clip rect");
    ExpectColor(At(290, 20), {255, 0, 0}, 2, "clipped away");
    ExpectColor(At(300, 180), {255, 255, 0}, 2, "the pie's quarter: top right");
    for (auto [x, y] : {std::pair{260, 180}, {300, 220}, {260, 220}})
        ExpectColor(At(x, y), {255, 0, 0}, 2, "the rest of the pie is empty");
    int white = 0;
    for (int y = 150; y < 230; ++y)
        for (int x = 100; x < 220; ++x)
            white += At(x, y).g > 200;
    EXPECT_GT(white, 300) << "the text's letters";
    EXPECT_EQ(_renderer->DrawCalls(), 1 + 3) << "the box, then the bar, the clipped quad, the rest";
}

// Closed shapes are drawn with their back faces culled: seen from any side, each one shows
// its own colour, never a hole onto the background. Low quality shades the scene at fewer
// pixels and stretches it over the window, which must not move it.
TEST_F(ScreenshotTest, EveryShapeShowsFromAboveAndBelowAtEveryQuality) {
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule,
                              MeshKind::Cylinder, MeshKind::Cone};
    MeshRenderer* mesh = AddMesh(MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1}, 1);
    // The shape's red run along the middle row and down the middle column, at full resolution.
    Blob full[std::size(kinds)][2];
    for (GraphicsQuality quality :
         {GraphicsQuality::High, GraphicsQuality::Medium, GraphicsQuality::Low}) {
        _renderer->SetQuality(quality);
        for (size_t k = 0; k < std::size(kinds); ++k)
            for (int side = 0; side < 2; ++side) {
                const float pitch = side == 0 ? 80.0f : -80.0f;
                SCOPED_TRACE(std::string(MeshKindName(kinds[k])) + " pitch " +
                             std::to_string(pitch) + " quality " + QualityName(quality));
                mesh->_mesh = kinds[k];
                const float s = std::sin(pitch * math::kDeg2Rad);
                _camera->GetTransform().SetPosition(
                    {0, 4 * s, -4 * std::cos(pitch * math::kDeg2Rad)});
                _camera->GetTransform().SetRotation(math::FromEuler({pitch, 0, 0}));
                Shoot();
                ExpectColor(At(160, 120), {255, 0, 0}, 3, "centre");
                ExpectColor(At(2, 2), {51, 102, 204}, 3, "top left corner");
                ExpectColor(At(317, 237), {51, 102, 204}, 3, "bottom right corner");
                Blob red;
                for (int x = 0; x < 320; ++x)
                    if (const Rgb c = At(x, 120); c.r > 200 && c.b < 60)
                        red._x0 = std::min(red._x0, x), red._x1 = std::max(red._x1, x);
                for (int y = 0; y < 240; ++y)
                    if (const Rgb c = At(160, y); c.r > 200 && c.b < 60)
                        red._y0 = std::min(red._y0, y), red._y1 = std::max(red._y1, y);
                if (quality == GraphicsQuality::High) {
                    full[k][side] = red;
                    continue;
                }
                // Shaded at fewer pixels and stretched: the same place and size on the window.
                const Blob& f = full[k][side];
                EXPECT_NEAR(red._x0, f._x0, 2);
                EXPECT_NEAR(red._x1, f._x1, 2);
                EXPECT_NEAR(red._y0, f._y0, 2);
                EXPECT_NEAR(red._y1, f._y1, 2);
            }
    }
}

// Point lights are handed to each mesh they reach: two lamps at either end light their own
// box, and a box beyond both ranges stays as the sky and sun alone leave it.
TEST_F(ScreenshotTest, PointLightsReachTheMeshesInTheirRange) {
    _camera->GetTransform().SetPosition({0, 10, 0});
    _camera->GetTransform().SetRotation(math::FromEuler({90, 0, 0}));
    _camera->_orthographic = true;
    _camera->_orthographicSize = 4;
    const float xs[] = {-4, 0, 4};
    for (float x : xs)
        AddMesh(MeshKind::Box, {x, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, 0)->_size = {1, 1, 1};
    for (float x : {-4.0f, 4.0f}) {
        Object* lamp = _engine.GetWorld().CreateObject("Lamp");
        lamp->GetTransform().SetPosition({x, 1.5f, 0});
        auto* light = lamp->AddComponent<Light>();
        light->_range = 2;
        light->_intensity = 2;
        light->_color = {1, 1, 1, 1};
    }
    Shoot();
    const Vec2 screen(320, 240);
    auto pixelOf = [&](Vec3 world) {
        const Vec3 p = _camera->WorldToScreenPoint(world, screen);
        return At(int(p.x), int(p.y));
    };
    const Rgb left = pixelOf({-4, 0.5f, 0}), middle = pixelOf({0, 0.5f, 0}),
              right = pixelOf({4, 0.5f, 0});
    EXPECT_GT(left.r, middle.r + 40) << "the left lamp lights the left box";
    EXPECT_GT(right.r, middle.r + 40) << "the right lamp lights the right box";
    EXPECT_NEAR(left.r, right.r, 3);
}

TEST_F(ScreenshotTest, TheWindowPumpFeedsInputWithItsSizeAndAClosedWindowQuits) {
    InputSystem input(_engine, InputSystem::Mode::Window);
    input.SetSource(_window);
    EXPECT_EQ(input.ScreenSize(), _window->DrawableSize());
    // A pad's stick, which other windows taking the focus in a parallel run do not release.
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.which = 7;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 32767;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&stick), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    _engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal 1"), 1);
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_TRUE(_engine.QuitRequested());
}
