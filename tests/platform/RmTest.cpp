#include "platform/rm/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Frame;
using platform::Matrix4;
using platform::Point3;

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
    ExpectNear(hand->WorldTransform().TransformPoint({0, 1, 0}), {12, 1, 0});
    ExpectNear(arm->WorldTransform().TransformPoint({0, 0, 1}), {11, 0, 0});
    EXPECT_EQ(Frame::Create(nullptr)->Transform(), Matrix4::Identity());
}

TEST(FrameTest, CreationCanBeMadeToFail) {
    Frame::SetCreationFailing(true);
    EXPECT_EQ(Frame::Create(nullptr), nullptr);
    Frame::SetCreationFailing(false);
    EXPECT_NE(Frame::Create(nullptr), nullptr);
}

} // namespace
