// Tools and tests keep several engines alive at once: what one engine's scene registers must
// never show in another's frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace hh;

namespace {
// An engine whose scene holds a camera looking at `meshes` boxes in front of it.
struct Scene {
    Engine _engine;
    Renderer _renderer{_engine};
    explicit Scene(int meshes) {
        World& world = _engine.GetWorld();
        Object* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -6});
        cam->AddComponent<Camera>();
        for (int i = 0; i < meshes; ++i) {
            Object* box = world.CreateObject("Box");
            box->GetTransform().SetPosition({float(i) - 1, 0, 0});
            box->AddComponent<MeshRenderer>()->_castShadows = false;
        }
    }
};
}  // namespace

TEST(TwoEngines, EachRendererCountsOnlyTheMeshesOfItsOwnEngine) {
    Scene one(1), other(1);
    one._engine.Frame(1.0 / 60);
    other._engine.Frame(1.0 / 60);
    EXPECT_EQ(one._renderer.MeshInstances(), 1);
    EXPECT_EQ(other._renderer.MeshInstances(), 1);
    EXPECT_EQ(one._engine.Enabled<MeshRenderer>().size(), 1u);

    // A third engine with more, and one switched off in the first: nobody else's count moves.
    auto third = std::make_unique<Scene>(3);
    one._engine.GetWorld().Find("Box")->SetActive(false);
    for (Scene* s : {&one, &other, third.get()})
        s->_engine.Frame(1.0 / 60);
    EXPECT_EQ(one._renderer.MeshInstances(), 0);
    EXPECT_EQ(other._renderer.MeshInstances(), 1);
    EXPECT_EQ(third->_renderer.MeshInstances(), 3);

    // Gone with its engine: the others never reach its freed components.
    third.reset();
    other._engine.Frame(1.0 / 60);
    EXPECT_EQ(other._renderer.MeshInstances(), 1);
    EXPECT_EQ(Camera::Main(other._engine)->GetObject().Name(), "Main Camera");
    EXPECT_EQ(Camera::Main(other._engine)->GetEngine().GetWorld().Roots().size(), 2u);
}
