/*
 * Bakes hand-made geometry into a NavMesh and checks the paths a NavPathQuery finds on it. Most
 * query tests share the fixture's yard: a disc of radius 20 with a wall through its centre and an
 * island out of reach. The bake tests build their own geometry to see which surfaces count as
 * ground and which input is refused. The baked mesh stops short of edges and walls by about the
 * agent's radius, which is why many expected values carry a margin. Heights are along y, and the
 * ground lies in x and z.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/Navigation.h"

using namespace hh;

namespace {

// A flat disc of ground centred on the origin, wound either way round so both count.
void AddDisc(NavGeometry& g, float radius, bool clockwise = false) {
    constexpr int kSegments = 48;
    // Vertex 0 is the centre; the rim takes 1 to 48.
    std::vector<Vec3> vertices{Vec3(0)};
    std::vector<int> indices;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * math::kPi * float(i) / kSegments;
        vertices.push_back(Vec3(radius * std::cos(a), 0, radius * std::sin(a)));
        // The remainder closes the fan: for the last segment, i = 47, the next vertex is 1 + 48 %
        // 48 = 1.
        const int next = 1 + (i + 1) % kSegments;
        // For i = 0 the default triangle is 0, 2, 1, whose right-hand normal points up; with
        // clockwise set it is 0, 1, 2 and the normal points down.
        indices.insert(indices.end(), {0, clockwise ? 1 + i : next, clockwise ? next : 1 + i});
    }
    g.AddTriangles(vertices, indices, Mat4(1), true);
}

Mat4 At(const Vec3& position) {
    return glm::translate(Mat4(1), position);
}

// The wall that stands across the disc between the test's start and end: x -6..6, z -0.5..0.5.
constexpr float kWallHalfX = 6.0f, kWallHalfZ = 0.5f;

// A failed bake is reported but null is still returned, so callers assert on the result before
// they use it.
std::unique_ptr<NavMesh> BakeOrFail(const NavGeometry& g, NavBuildSettings s = {}) {
    std::string error;
    auto mesh = NavMesh::Bake(g, s, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// The query is built on the baked mesh, so _mesh has to be filled first, and as _query is declared
// after it, the query is also destroyed first.
class NavPathQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddDisc(_geometry, 20);
        // AddBox takes full sizes, hence the doubled half widths. The box is 2 high and centred at
        // y = 1, so it stands on the ground.
        _geometry.AddBox(At(Vec3(0, 1, 0)), Vec3(0), Vec3(2 * kWallHalfX, 2, 2 * kWallHalfZ),
                         false);
        // An island out of reach of the disc: x 30..40.
        _geometry.AddBox(At(Vec3(35, -0.5f, 0)), Vec3(0), Vec3(10, 1, 10), true);
        _mesh = BakeOrFail(_geometry);
        ASSERT_TRUE(_mesh);
        _query = std::make_unique<NavPathQuery>(*_mesh);
    }
    NavGeometry _geometry;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavPathQuery> _query;
    NavPath _path;
};

// Samples each leg at 201 points and compares them with the wall's footprint, ignoring height. On
// a leg of 16 units the samples are 0.08 apart, far less than the wall's thickness of 1. Points
// exactly on a face do not count as crossing, and a path with fewer than two corners crosses
// nothing.
bool CrossesWall(const NavPath& path) {
    for (int i = 1; i < path.CornerCount(); ++i) {
        for (int k = 0; k <= 200; ++k) {
            const Vec3 p = glm::mix(path.Corner(i - 1), path.Corner(i), float(k) / 200);
            if (std::abs(p.x) < kWallHalfX && std::abs(p.z) < kWallHalfZ)
                return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(NavPathQueryTest, PathGoesRoundTheWallFromStartToEnd) {
    // The straight line between these points passes through the middle of the wall, so a detour is
    // needed.
    const Vec3 start(1, 0, -8), end(-1, 0, 8);
    ASSERT_TRUE(_query->CalculatePath(start, end, _path));
    EXPECT_EQ(_path.Status(), NavPathStatus::Complete);
    ASSERT_GE(_path.CornerCount(), 3);
    EXPECT_NEAR(glm::distance(_path.Corners().front(), start), 0, 0.2f);
    EXPECT_NEAR(glm::distance(_path.Corners().back(), end), 0, 0.2f);
    EXPECT_FALSE(CrossesWall(_path));

    // The turning corners hug one end of the wall, kept off it by about the agent's radius.
    int roundTheEnd = 0;
    for (int i = 1; i + 1 < _path.CornerCount(); ++i) {
        const Vec3& c = _path.Corner(i);
        EXPECT_GT(std::abs(c.x), kWallHalfX) << "corner " << i;
        EXPECT_LT(std::abs(c.x), kWallHalfX + 1.5f) << "corner " << i;
        EXPECT_LT(std::abs(c.z), kWallHalfZ + 1.5f) << "corner " << i;
        // Adds 1 for a turn at the positive end and takes 1 away at the other. The sum's size
        // equals the number of turns only if all are on one side: two turns at the same end give
        // 2, one at each end gives 0.
        roundTheEnd += c.x > 0 ? 1 : -1;
    }
    EXPECT_EQ(std::abs(roundTheEnd), _path.CornerCount() - 2) << "every turn on the same side";
    // Shortest way round: not much longer than the two legs to the wall's end.
    const float viaEnd =
        glm::distance(start, Vec3(kWallHalfX, 0, 0)) + glm::distance(Vec3(kWallHalfX, 0, 0), end);
    // The legs measure about 9.4 and 10.6, so the limit is about 22.1. By symmetry the route round
    // the other end is just as long, so the limit holds whichever end is chosen.
    EXPECT_LT(_path.Length(), viaEnd + 2.0f);
}

TEST_F(NavPathQueryTest, StraightLineWhenNothingIsInTheWay) {
    ASSERT_TRUE(_query->CalculatePath(Vec3(-10, 0, 5), Vec3(10, 0, 5), _path));
    EXPECT_EQ(_path.Status(), NavPathStatus::Complete);
    // On open ground the path is just its start and end, without corners where it passes from one
    // polygon to the next.
    EXPECT_EQ(_path.CornerCount(), 2);
}

// A partial path still counts as found: CalculatePath returns true, and the caller must look at
// the status to learn that the end was not reached.
TEST_F(NavPathQueryTest, UnreachableEndGivesPartialPathEndingNearestToIt) {
    const Vec3 end(35, 0, 0);  // on the island
    ASSERT_TRUE(_query->CalculatePath(Vec3(0, 0, -10), end, _path));
    EXPECT_EQ(_path.Status(), NavPathStatus::Partial);
    ASSERT_GE(_path.CornerCount(), 2);
    // The disc's rim faces the island at x = 20; the path stops there, within the agent's margin.
    const Vec3 last = _path.Corners().back();
    EXPECT_GT(last.x, 18.5f) << last.z;
    // The rim is 35 - 20 = 15 from the island's centre, and the agent's margin makes that about
    // 15.5; the rest is slack.
    EXPECT_LT(glm::distance(last, end), 15.5f + 1.0f);
}

TEST_F(NavPathQueryTest, PointsOffTheMeshFailWithNoCorners) {
    struct Case {
        const char* what;
        Vec3 start, end;
        NavPathStatus status;
    };
    // The ends that still succeed are close to the mesh and get moved onto it. At z = 20.5, for
    // example, the point is about 1 unit past the mesh's edge near 19.5, within the default reach.
    const Case cases[] = {
        {"end far outside the disc", Vec3(0, 0, -8), Vec3(60, 0, 60), NavPathStatus::Failed},
        {"start far outside the disc", Vec3(0, 0, -60), Vec3(0, 0, 8), NavPathStatus::Failed},
        {"end high above the disc", Vec3(0, 0, -8), Vec3(0, 30, 8), NavPathStatus::Failed},
        {"end inside the wall's footprint snaps beside it", Vec3(0, 0, -8), Vec3(0, 0, 0),
         NavPathStatus::Complete},
        {"end just past the rim snaps onto it", Vec3(0, 0, 0.8f), Vec3(0, 0, 20.5f),
         NavPathStatus::Complete},
        {"end a little above the ground", Vec3(0, 0, -8), Vec3(0, 1.5f, -2),
         NavPathStatus::Complete},
    };
    for (const Case& c : cases) {
        // A failed query must not leave the previous path's corners behind.
        ASSERT_TRUE(_query->CalculatePath(Vec3(-5, 0, -5), Vec3(5, 0, -5), _path));
        const bool found = _query->CalculatePath(c.start, c.end, _path);
        EXPECT_EQ(_path.Status(), c.status) << c.what;
        // The return value and the status must agree: false goes with Failed and with nothing
        // else.
        EXPECT_EQ(found, c.status != NavPathStatus::Failed) << c.what;
        if (c.status == NavPathStatus::Failed)
            EXPECT_EQ(_path.CornerCount(), 0) << c.what;
        else
            EXPECT_GE(_path.CornerCount(), 2) << c.what;
    }
}

TEST_F(NavPathQueryTest, NonFiniteOrMaskedOutQueriesFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(_query->CalculatePath(Vec3(nan, 0, 0), Vec3(0, 0, 8), _path));
    // The last argument is a mask of allowed areas; 0 allows none, so even two good points give no
    // path.
    EXPECT_FALSE(_query->CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), _path, 0));
    EXPECT_EQ(_path.CornerCount(), 0);
    // A masked-out query leaves later ones unaffected.
    Vec3 onMesh;
    EXPECT_TRUE(_query->SamplePosition(Vec3(0, 0, -8), onMesh));
    EXPECT_TRUE(_query->CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), _path, kNavGroundArea));
}

// The same question must give exactly the same corners, compared without tolerance, whatever was
// asked in between.
TEST_F(NavPathQueryTest, RepeatedQueriesGiveTheSameAnswer) {
    NavPath first;
    ASSERT_TRUE(_query->CalculatePath(Vec3(1, 0, -8), Vec3(-1, 0, 8), first));
    // Other searches in between must leave no trace in the query's reused buffers.
    _query->CalculatePath(Vec3(-15, 0, 0), Vec3(35, 0, 0), _path);
    // The search before this one ends in a partial path to the island and this one goes round the
    // wall, so the buffers have seen two different kinds of search.
    _query->CalculatePath(Vec3(8, 0, 3), Vec3(-8, 0, -3), _path);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(_query->CalculatePath(Vec3(1, 0, -8), Vec3(-1, 0, 8), _path));
        ASSERT_EQ(_path.CornerCount(), first.CornerCount());
        for (int c = 0; c < first.CornerCount(); ++c)
            EXPECT_EQ(_path.Corner(c), first.Corner(c));
    }
    // A second query object on the same mesh agrees.
    NavPathQuery other(*_mesh);
    ASSERT_TRUE(other.CalculatePath(Vec3(1, 0, -8), Vec3(-1, 0, 8), _path));
    ASSERT_EQ(_path.CornerCount(), first.CornerCount());
}

// The default reach is too short for the 2.5 units to the mesh's edge; a reach of 4 covers them,
// and the point lands near z = 19.5.
TEST_F(NavPathQueryTest, SnapReachDecidesWhatCountsAsOnTheMesh) {
    Vec3 onMesh;
    const Vec3 beside(0, 0, 22);  // 2 units past the rim, about 2.5 past the eroded edge
    EXPECT_FALSE(_query->SamplePosition(beside, onMesh));
    _query->SetSnapReach(4, 4);
    ASSERT_TRUE(_query->SamplePosition(beside, onMesh));
    EXPECT_NEAR(onMesh.z, 19.5f, 0.5f);
    EXPECT_NEAR(onMesh.y, 0, 0.15f);
}

// Ground marked walkable must be accepted even if its triangles face down, as they do in the
// clockwise disc.
TEST(NavMeshBakeTest, EitherWindingOfGroundIsWalkable) {
    for (bool clockwise : {false, true}) {
        NavGeometry g;
        AddDisc(g, 10, clockwise);
        auto mesh = BakeOrFail(g);
        ASSERT_TRUE(mesh);
        NavPathQuery query(*mesh);
        NavPath path;
        EXPECT_TRUE(query.CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path)) << clockwise;
    }
}

TEST(NavMeshBakeTest, SteepGroundHighStepsAndLowCeilingsAreNotWalked) {
    struct Case {
        const char* what;
        Mat4 transform;
        Vec3 size;
        // A point on the box's upper surface, used as the end of the path. For the steps it is the
        // box's centre height plus half its size: 0.5 + 0.5 = 1.
        Vec3 onTop;
        bool reachable;
    };
    // Each a walkable box on a flat disc; a path from the disc reaches its top or stops short.
    const Case cases[] = {
        {"slope of 60 degrees",
         At(Vec3(0, 0, 6)) * glm::rotate(Mat4(1), glm::radians(60.0f), Vec3(1, 0, 0)),
         Vec3(6, 0.2f, 6), Vec3(0, 1.5f, 6), false},
        {"slope of 20 degrees",
         At(Vec3(0, 0.9f, 4)) * glm::rotate(Mat4(1), glm::radians(-20.0f), Vec3(1, 0, 0)),
         Vec3(6, 0.2f, 6), Vec3(0, 1.0f, 4), true},
        {"step of 1 unit", At(Vec3(0, 0.5f, 4)), Vec3(6, 1, 6), Vec3(0, 1, 4), false},
        {"step of 0.3 units", At(Vec3(0, 0.15f, 4)), Vec3(6, 0.3f, 6), Vec3(0, 0.3f, 4), true},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        AddDisc(g, 10);
        g.AddBox(c.transform, Vec3(0), c.size, true);
        auto mesh = BakeOrFail(g);
        ASSERT_TRUE(mesh);
        NavPathQuery query(*mesh);
        // A short reach keeps an end point on the 1-unit step from being moved down to the disc,
        // which would make the step look climbable.
        query.SetSnapReach(0.5f, 0.5f);
        NavPath path;
        query.CalculatePath(Vec3(0, 0, -7), c.onTop, path);
        // The result of the query is left unused because a partial path also returns true; only a
        // complete one means that the top was reached.
        EXPECT_EQ(path.Status() == NavPathStatus::Complete, c.reachable) << c.what;
    }

    // Ground under a slab lower than the agent is not walked; under a high roof it is.
    for (float gap : {1.0f, 3.0f}) {
        NavGeometry g;
        AddDisc(g, 10);
        // The slab is 0.5 thick and centred 0.25 above the gap, so its underside is exactly at the
        // height given by gap.
        g.AddBox(At(Vec3(0, gap + 0.25f, 0)), Vec3(0), Vec3(6, 0.5f, 6), false);
        auto mesh = BakeOrFail(g);
        ASSERT_TRUE(mesh);
        NavPathQuery query(*mesh);
        // The slab reaches 3 units to each side, so with this reach the point cannot be moved to
        // the open ground around it.
        query.SetSnapReach(0.3f, 0.3f);
        Vec3 onMesh;
        EXPECT_EQ(query.SamplePosition(Vec3(0, 0, 0), onMesh), gap > 2.0f) << gap;
    }
}

// Each case must give a null mesh and a message. Bad indices are handed to AddTriangles without
// any check of the outcome there; the refusal is expected from Bake.
TEST(NavMeshBakeTest, BadInputIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        bool walkable;
        NavBuildSettings settings;
    };
    const std::vector<Vec3> quad{Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10)};
    const std::vector<int> tris{0, 2, 1, 0, 3, 2};
    // Each of these spoils one field and keeps the defaults for the others, so a refusal can be
    // traced to that field.
    NavBuildSettings zeroCell, flatSlope, noHeight, tinyCells;
    zeroCell._cellSize = 0;
    flatSlope._agentMaxSlope = 90;
    noHeight._agentHeight = -1;
    // On the 10 x 10 quad this means 10000 cells a side, or 100 million in the grid.
    tinyCells._cellSize = 0.001f;
    const Case cases[] = {
        {"no geometry", {}, {}, true, {}},
        {"only obstacles", quad, tris, false, {}},
        {"index past the vertices", quad, {0, 2, 7}, true, {}},
        {"negative index", quad, {0, -1, 2}, true, {}},
        {"indices not in threes", quad, {0, 2, 1, 0}, true, {}},
        {"zero cell size", quad, tris, true, zeroCell},
        {"slope of 90 degrees", quad, tris, true, flatSlope},
        {"negative agent height", quad, tris, true, noHeight},
        {"grid too large", quad, tris, true, tinyCells},
        {"ground too small for any region",
         {Vec3(0), Vec3(0.5f, 0, 0), Vec3(0, 0, 0.5f)},
         {0, 1, 2},
         true,
         {}},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        g.AddTriangles(c.vertices, c.indices, Mat4(1), c.walkable);
        std::string error;
        EXPECT_EQ(NavMesh::Bake(g, c.settings, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
