/*
 * Exercises a scene graph: frames nested in a tree with transforms, visuals and lights attached,
 * plus the mesh groups and materials they show. Objects come from static Create calls into owning
 * pointers, while the links between them are set with raw pointers, so much of the checking is
 * about what remains after one end is reset. The transform tests push known points through a frame
 * and compare the coordinates. Frame creation failure and the lists of live frames and materials
 * are static state shared between tests, so a test that changes the failure switch has to put it
 * back.
 */
#include "platform/rm/Frame.h"
#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Material.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/TextureMap.h"

#include "TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Combine;
using platform::Frame;
using platform::Matrix4;
using platform::Mesh;
using platform::Point3;

// Compares within a tolerance because the quarter turns use a rounded angle, so their sines and
// cosines are not exactly 0 and 1. Also takes the results of TransformVector.
void ExpectNear(Point3 a, Point3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(FrameTest, ChildrenKeepTheirOrderAndMoveBetweenParents) {
    auto root = Frame::Create(nullptr);
    auto a = Frame::Create(root.get());
    auto b = Frame::Create(root.get());
    auto c = Frame::Create(root.get());
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->Children(), (std::vector<Frame*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(b->Parent(), root.get());

    // b still belongs to root here. Adding it to a must also take it out of root's list, so that a
    // frame never appears under two parents.
    a->AddChild(b.get());
    EXPECT_EQ(root->Children(), (std::vector<Frame*>{a.get(), c.get()}));
    EXPECT_EQ(b->Parent(), a.get());
    root->AddChild(a.get()); // re-adding moves it to the end
    EXPECT_EQ(root->Children(), (std::vector<Frame*>{c.get(), a.get()}));
    root->DeleteChild(b.get()); // not a child of root: nothing happens
    EXPECT_EQ(b->Parent(), a.get());
    a->DeleteChild(b.get());
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_TRUE(a->Children().empty());

    a->AddChild(b.get());
    // The reset has to clear links both ways: b loses its parent, and root's list drops a, leaving
    // only c.
    a.reset(); // releasing a frame leaves its children as roots
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(root->Children(), (std::vector<Frame*>{c.get()}));
    root.reset();
    EXPECT_EQ(c->Parent(), nullptr);
}

TEST(FrameTest, WorldTransformAppliesLocalThenParents) {
    auto root = Frame::Create(nullptr);
    auto arm = Frame::Create(root.get());
    auto hand = Frame::Create(arm.get());
    root->SetTransform(Matrix4::Translation(10, 0, 0));
    arm->SetTransform(Matrix4::RotationY(1.5707964f)); // a quarter turn: north becomes east
    hand->SetTransform(Matrix4::Translation(0, 0, 2));
    // The hand sits 2 north of the arm; the arm's turn puts it 2 east; the root moves it by 10.
    ExpectNear(hand->WorldTransform().TransformPoint({0, 0, 0}), {12, 0, 0});
    // The turn is about y, so height passes through: (0, 1, 0) becomes (0, 1, 2) in the arm, (2,
    // 1, 0) after the turn and (12, 1, 0) after the root.
    ExpectNear(hand->WorldTransform().TransformPoint({0, 1, 0}), {12, 1, 0});
    ExpectNear(arm->WorldTransform().TransformPoint({0, 0, 1}), {11, 0, 0});
    EXPECT_EQ(Frame::Create(nullptr)->Transform(), Matrix4::Identity());
}

TEST(FrameTest, CreationCanBeMadeToFail) {
    // The switch is static. Left on, it would make Create return null in whatever test runs next
    // in this process.
    Frame::SetCreationFailing(true);
    EXPECT_EQ(Frame::Create(nullptr), nullptr);
    Frame::SetCreationFailing(false);
    EXPECT_NE(Frame::Create(nullptr), nullptr);
}

// Compares addresses and never dereferences, so it can be asked about a frame that has already
// been destroyed.
bool IsLive(const Frame* frame) {
    const auto& live = Frame::LiveFrames();
    return std::find(live.begin(), live.end(), frame) != live.end();
}

TEST(FrameTest, PositionAndOrientationAreRelativeToTheReference) {
    auto world = Frame::Create(nullptr);
    auto scene = Frame::Create(world.get());
    // The parent is both turned and shifted, so a position or orientation stored without
    // converting it into the parent's coordinates would miss the expected values below.
    scene->SetTransform(Matrix4::RotationY(1.5707964f) * Matrix4::Translation(5, 0, 0));
    auto model = Frame::Create(scene.get());
    auto other = Frame::Create(world.get());
    other->SetTransform(Matrix4::Translation(0, 0, 10));

    // Placed relative to another frame, the model lands where that frame says, whatever its
    // own parent is.
    model->SetPosition(other.get(), 1, 2, 3);
    ExpectNear(model->WorldTransform().TransformPoint({0, 0, 0}), {1, 2, 13});
    ExpectNear(model->GetPosition(other.get()), {1, 2, 3});
    // A null reference means world coordinates: other's shift of 10 along z turns (1, 2, 3) into
    // (1, 2, 13).
    ExpectNear(model->GetPosition(nullptr), {1, 2, 13});

    // Facing east in world terms: the model's +z is world +x, its +y stays up.
    ASSERT_TRUE(model->SetOrientation(nullptr, {3, 0, 0}, {0, 1, 0}));
    const Matrix4 placed = model->WorldTransform();
    ExpectNear(placed.TransformVector({0, 0, 1}), {1, 0, 0});
    ExpectNear(placed.TransformVector({0, 1, 0}), {0, 1, 0});
    // The third axis is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    ExpectNear(placed.TransformVector({1, 0, 0}), {0, 0, -1});
    ExpectNear(placed.TransformPoint({0, 0, 0}), {1, 2, 13}); // the position stays

    // An up that is not square to forward is straightened; forward along up fails.
    ASSERT_TRUE(model->SetOrientation(scene.get(), {0, 0, 1}, {0, 1, 1}));
    // Up (0, 1, 1) loses its part along forward (0, 0, 1), leaving (0, 1, 0). The reference is the
    // model's own parent, so the local transform shows this directly.
    ExpectNear(model->Transform().TransformVector({0, 1, 0}), {0, 1, 0});
    // Held by value, so the comparison after the two failing calls is with the earlier state.
    const Matrix4 before = model->Transform();
    EXPECT_FALSE(model->SetOrientation(nullptr, {0, 2, 0}, {0, 1, 0}));
    EXPECT_FALSE(model->SetOrientation(nullptr, {0, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(model->Transform(), before);
}

TEST(FrameTest, TransformsCombine) {
    auto frame = Frame::Create(nullptr);
    frame->AddTransform(Combine::Replace, Matrix4::Translation(1, 0, 0));
    // Before: scales the frame's own coordinates, so the translation is untouched.
    frame->AddScale(Combine::Before, 2, 2, 2);
    // 1 is doubled to 2, then moved by 1 to give 3; scaling after the move would give 4.
    ExpectNear(frame->Transform().TransformPoint({1, 0, 0}), {3, 0, 0});
    // After: scales the result, translation included.
    frame->AddScale(Combine::After, 3, 3, 3);
    ExpectNear(frame->Transform().TransformPoint({1, 0, 0}), {9, 0, 0});
    // Replace discards both scales as well as the old translation, hence the exact comparison.
    frame->AddTransform(Combine::Replace, Matrix4::Translation(0, 1, 0));
    EXPECT_EQ(frame->Transform(), Matrix4::Translation(0, 1, 0));

    // Scaling before, frame after frame, compounds: 0.5 three times is an eighth.
    auto ball = Frame::Create(nullptr);
    for (int i = 0; i < 3; ++i)
        ball->AddScale(Combine::Before, 0.5f, 0.5f, 0.5f);
    ExpectNear(ball->Transform().TransformPoint({8, 8, 8}), {1, 1, 1});
}

TEST(FrameTest, VisualsAndLightsLeaveFramesWhenDestroyed) {
    auto a = Frame::Create(nullptr);
    auto b = Frame::Create(nullptr);
    auto shared = Frame::Create(nullptr);
    auto mesh = Mesh::Create();
    auto image = rmtest::Checker(4, 1);
    auto texture = platform::TextureMap::Create(&image->record);
    auto light = platform::DirectionalLight::Create({1, 1, 1});

    a->AddVisual(mesh.get());
    a->AddVisual(mesh.get()); // already shown: nothing changes
    a->AddVisual(texture.get());
    // A frame can itself be shown as a visual, and by several frames at once, without becoming
    // their child.
    a->AddVisual(shared.get());
    b->AddVisual(mesh.get());
    b->AddVisual(shared.get());
    a->AddLight(light.get());
    EXPECT_EQ(a->Visuals(),
              (std::vector<platform::Visual*>{mesh.get(), texture.get(), shared.get()}));
    a->DeleteVisual(texture.get());
    a->DeleteVisual(texture.get()); // not shown: nothing happens
    EXPECT_EQ(a->Visuals().size(), 2u);

    unsigned faces[] = {0, 1, 2};
    ASSERT_EQ(mesh->AddGroup(3, 1, 3, faces), 0);
    ASSERT_TRUE(mesh->SetGroupTexture(0, texture.get()));
    texture.reset(); // the group forgets it
    EXPECT_EQ(mesh->Group(0)->texture, nullptr);

    // The mesh and the shared frame are each shown by both a and b, so destroying one must remove
    // it from every frame that shows it.
    mesh.reset();
    shared.reset();
    light.reset();
    EXPECT_TRUE(a->Visuals().empty());
    EXPECT_TRUE(b->Visuals().empty());
    EXPECT_TRUE(a->Lights().empty());
}

TEST(FrameTest, RegistryHoldsEveryLiveFrame) {
    auto a = Frame::Create(nullptr);
    // Keeps only the address of b, which is destroyed at the end of the inner block.
    const Frame* gone;
    {
        auto b = Frame::Create(a.get());
        gone = b.get();
        EXPECT_TRUE(IsLive(b.get()));
        EXPECT_EQ(Frame::LiveFrames().back(), b.get()); // newest last
    }
    EXPECT_TRUE(IsLive(a.get()));
    EXPECT_FALSE(IsLive(gone));
}

TEST(FrameTest, SortAndZBufferModesKeepValidValues) {
    auto frame = Frame::Create(nullptr);
    EXPECT_EQ(frame->SortMode(), platform::SORT_FROM_PARENT);
    EXPECT_EQ(frame->ZBufferMode(), platform::ZBUFFER_FROM_PARENT);
    EXPECT_TRUE(frame->SetSortMode(platform::SORT_NONE));
    EXPECT_TRUE(frame->SetZBufferMode(platform::ZBUFFER_DISABLE));
    EXPECT_FALSE(frame->SetSortMode(4));
    EXPECT_FALSE(frame->SetZBufferMode(-1));
    // The rejected 4 and -1 leave the earlier settings in place: SORT_NONE is 1 and
    // ZBUFFER_DISABLE is 2.
    EXPECT_EQ(frame->SortMode(), 1);
    EXPECT_EQ(frame->ZBufferMode(), 2);
}

TEST(MeshTest, GroupsAcceptTrianglesWithinTheirVertices) {
    auto mesh = Mesh::Create();
    const unsigned good[] = {0, 1, 2, 2, 1, 3};
    // With 4 vertices the valid indices are 0 to 3, so 4 is the first one out of range.
    const unsigned bad[] = {0, 1, 4};
    EXPECT_EQ(mesh->AddGroup(4, 2, 3, good), 0);
    EXPECT_EQ(mesh->AddGroup(4, 1, 3, bad), -1);
    EXPECT_EQ(mesh->AddGroup(4, 1, 4, good), -1);
    // Reads only the first three indices, which fit 3 vertices. Getting index 1 shows that the two
    // refused groups used up no number.
    EXPECT_EQ(mesh->AddGroup(3, 1, 3, good), 1);
    EXPECT_EQ(mesh->GroupCount(), 2u);

    platform::MeshVertex in[2] = {{{1, 2, 3}, {0, 1, 0}, 0.5f, 0.25f}, {{4, 5, 6}, {}, 1, 1}};
    EXPECT_TRUE(mesh->SetVertices(0, 2, 2, in));
    // Starting at 3 and writing 2 would need 5 vertices, while group 0 has 4; the call above ends
    // exactly at the limit.
    EXPECT_FALSE(mesh->SetVertices(0, 3, 2, in)); // past the group's vertices
    EXPECT_FALSE(mesh->SetVertices(2, 0, 1, in)); // no such group
    platform::MeshVertex out[2];
    ASSERT_TRUE(mesh->GetVertices(0, 2, 2, out));
    EXPECT_EQ(out[0].position, (Point3{1, 2, 3}));
    EXPECT_EQ(out[1].u, 1.0f);

    auto material = platform::Material::Create(5.0f);
    EXPECT_TRUE(mesh->SetGroupMaterial(1, material));
    EXPECT_TRUE(mesh->SetGroupQuality(1, platform::QUALITY_GOURAUD));
    EXPECT_TRUE(mesh->SetGroupColour(1, {0.5f, 0.25f, 1}));
    EXPECT_FALSE(mesh->SetGroupQuality(5, 128));
    EXPECT_EQ(mesh->Group(1)->material, material);
    EXPECT_EQ(mesh->Group(1)->quality, 137);
    EXPECT_EQ(mesh->Group(5), nullptr);
}

TEST(MaterialTest, LiveMaterialsCanBeFoundWhileHeld) {
    auto material = platform::Material::Create(2.0f);
    material->SetSpecular({1, 0, 0});
    // Bound by reference and searched afresh after the reset, so the second search sees the list
    // as it is by then.
    const auto& live = platform::Material::LiveMaterials();
    EXPECT_NE(std::find(live.begin(), live.end(), material.get()), live.end());
    const platform::Material* raw = material.get();
    material.reset();
    EXPECT_EQ(std::find(live.begin(), live.end(), raw), live.end());
}

} // namespace
