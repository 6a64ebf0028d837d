// The device and viewport of the 3D layer: their checks, the meaning of field, front and back,
// z-buffer modes and clearing, frames shared as visuals, textures made from pictures.
#include "platform/rm/Viewport.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/RenderDevice.h"
#include "platform/rm/TextureMap.h"

#include "TestKit.h"

#include <gtest/gtest.h>

namespace {

using platform::Frame;
using platform::Matrix4;
using platform::RenderDevice;
using platform::Viewport;
using rmtest::Picture;

constexpr std::uint16_t RED = 0xF800, BLUE = 0x001F;

std::unique_ptr<platform::Mesh> Coloured(platform::Rgb colour) {
    auto mesh = rmtest::Square();
    mesh->SetGroupColour(0, colour);
    return mesh;
}

TEST(ViewportTest, DevicesAndViewportsRefuseWhatTheyCannotDraw) {
    Picture picture(32, 24, false);
    platform::RenderTarget target = picture.Target();
    auto device = RenderDevice::Create(target);
    ASSERT_NE(device, nullptr);
    target.pitch = 40; // rows shorter than 32 pixels of 16 bits
    EXPECT_EQ(RenderDevice::Create(target), nullptr);
    target = picture.Target();
    target.pixels = nullptr;
    EXPECT_EQ(RenderDevice::Create(target), nullptr);
    EXPECT_FALSE(device->SetShades(3));
    EXPECT_TRUE(device->SetShades(8));
    EXPECT_FALSE(device->SetTextureQuality(2));

    auto camera = Frame::Create(nullptr);
    EXPECT_NE(Viewport::Create(device.get(), camera.get(), 0, 0, 32, 24), nullptr);
    EXPECT_NE(Viewport::Create(device.get(), camera.get(), 8, 4, 24, 20), nullptr);
    EXPECT_EQ(Viewport::Create(device.get(), camera.get(), 9, 4, 24, 20), nullptr);
    EXPECT_EQ(Viewport::Create(device.get(), camera.get(), 0, 0, 0, 24), nullptr);
    EXPECT_EQ(Viewport::Create(device.get(), nullptr, 0, 0, 32, 24), nullptr);
    EXPECT_EQ(Viewport::Create(nullptr, camera.get(), 0, 0, 32, 24), nullptr);

    auto viewport = Viewport::Create(device.get(), camera.get(), 0, 0, 32, 24);
    EXPECT_EQ(viewport->Field(), 0.5f);
    EXPECT_EQ(viewport->Front(), 1.0f);
    EXPECT_EQ(viewport->Back(), 100.0f);
    EXPECT_FALSE(viewport->SetField(0));
    EXPECT_FALSE(viewport->SetFront(-1));
    EXPECT_FALSE(viewport->SetBack(0));
    EXPECT_EQ(viewport->Front(), 1.0f);
    EXPECT_FALSE(viewport->Render(nullptr));
}

// A square of side 2 at distance d fills exactly field-and-size-given pixels; what lies beyond
// front + back is not drawn.
TEST(ViewportTest, FieldFrontAndBackMeasureWhatTheHeaderSays) {
    Picture picture(64, 48, false);
    auto device = RenderDevice::Create(picture.Target());
    auto world = Frame::Create(nullptr);
    auto camera = Frame::Create(world.get());
    auto viewport = Viewport::Create(device.get(), camera.get(), 0, 0, 64, 48);
    auto square = Coloured({1, 0, 0});
    auto holder = Frame::Create(world.get());
    holder->AddVisual(square.get());
    auto draw = [&](float distance) {
        std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
        holder->SetTransform(Matrix4::Translation(0, 0, distance));
        viewport->ClearZBuffer();
        viewport->Render(world.get());
        int drawn = 0;
        for (int x = 0; x < 64; ++x)
            drawn += picture.Pixel(x, 24) == RED;
        return drawn;
    };
    // Field 1: the wider dimension, 64 pixels, spans -1..1 at distance 1: the square at
    // distance 4 is a quarter of it.
    ASSERT_TRUE(viewport->SetField(1.0f));
    EXPECT_EQ(draw(4), 16);
    ASSERT_TRUE(viewport->SetField(0.25f));
    EXPECT_EQ(draw(8), 32);
    ASSERT_TRUE(viewport->SetFront(2));
    ASSERT_TRUE(viewport->SetBack(10));
    EXPECT_EQ(draw(11.9f), 22); // 256 / 11.9 = 21.5 pixels wide, centres 21.5 to 42.5
    EXPECT_EQ(draw(12.1f), 0);  // beyond front + back
    EXPECT_EQ(draw(1.9f), 0);   // before the front plane
}

TEST(ViewportTest, ZBufferModesAndClearing) {
    Picture picture(64, 48, false);
    auto device = RenderDevice::Create(picture.Target());
    auto world = Frame::Create(nullptr);
    auto camera = Frame::Create(world.get());
    auto viewport = Viewport::Create(device.get(), camera.get(), 0, 0, 64, 48);
    auto red = Coloured({1, 0, 0});
    auto blue = Coloured({0, 0, 1});
    auto room = Frame::Create(nullptr); // drawn on its own, like the game's rooms
    room->SetTransform(Matrix4::Translation(0, 0, 2));
    room->AddVisual(red.get());
    auto far = Frame::Create(world.get());
    far->SetTransform(Matrix4::Translation(0, 0, 6));
    far->AddVisual(blue.get());

    // Enabled: the near red square hides the far blue one drawn after it.
    viewport->ClearZBuffer();
    viewport->Render(room.get());
    viewport->Render(world.get());
    EXPECT_EQ(picture.Pixel(32, 24), RED);
    // Disabled on the room: it neither tests nor writes depth, so the far square draws over it,
    // and inside the far one's children the mode is inherited.
    ASSERT_TRUE(room->SetZBufferMode(platform::ZBUFFER_DISABLE));
    viewport->ClearZBuffer();
    viewport->Render(room.get());
    EXPECT_EQ(device->ZBuffer()[24 * 64 + 32], 0xFFFF);
    viewport->Render(world.get());
    EXPECT_EQ(picture.Pixel(32, 24), BLUE);

    // ClearZBuffer clears its own rectangle only.
    auto corner = Viewport::Create(device.get(), camera.get(), 0, 0, 16, 16);
    viewport->Render(world.get());
    corner->ClearZBuffer();
    EXPECT_EQ(device->ZBuffer()[24 * 64 + 32], device->ZBuffer()[24 * 64 + 33]);
    EXPECT_NE(device->ZBuffer()[24 * 64 + 32], 0xFFFF);
    EXPECT_EQ(device->ZBuffer()[0], 0xFFFF);
}

TEST(ViewportTest, AFrameSharedAsAVisualIsDrawnUnderEachParent) {
    Picture picture(64, 48, false);
    auto device = RenderDevice::Create(picture.Target());
    auto world = Frame::Create(nullptr);
    auto camera = Frame::Create(world.get());
    auto viewport = Viewport::Create(device.get(), camera.get(), 0, 0, 64, 48);
    auto red = Coloured({1, 0, 0});
    auto part = Frame::Create(nullptr);
    part->SetTransform(Matrix4::Scale(0.5f, 0.5f, 0.5f));
    part->AddVisual(red.get());
    auto left = Frame::Create(world.get());
    left->SetTransform(Matrix4::Translation(-1, 0, 4));
    auto right = Frame::Create(world.get());
    right->SetTransform(Matrix4::Translation(1, 0, 4));
    left->AddVisual(part.get());
    right->AddVisual(part.get());
    viewport->Render(world.get());
    EXPECT_EQ(picture.Pixel(16, 24), RED);
    EXPECT_EQ(picture.Pixel(48, 24), RED);
    EXPECT_EQ(picture.Pixel(32, 24), 0);
}

TEST(TextureMapTest, CopiesThePictureAndRereadsItWhenTold) {
    auto image = rmtest::Checker(4, 1);
    auto texture = platform::TextureMap::Create(&image->record);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Image(), &image->record);
    EXPECT_EQ(texture->Texels()[1], 2);
    // The caller's pixels may go away: the texture holds its own.
    image->pixels.assign(16, 3);
    EXPECT_EQ(texture->Texels()[1], 2);
    EXPECT_TRUE(texture->Changed(true, false));
    EXPECT_EQ(texture->Texels()[1], 3);
    EXPECT_EQ(texture->Palette565()[3], 0x001F);
    image->palette[3] = {255, 0, 0, 0};
    EXPECT_EQ(texture->Palette565()[3], 0x001F);
    EXPECT_TRUE(texture->Changed(false, true));
    EXPECT_EQ(texture->Palette565()[3], 0xF800);
    EXPECT_TRUE(texture->IsKeyed(0)); // black
    EXPECT_FALSE(texture->IsKeyed(3));

    // A record that no longer fits is refused and the old copy kept.
    image->record.width = 8;
    EXPECT_FALSE(texture->Changed(true, true));
    EXPECT_EQ(texture->Texels()[1], 3);

    struct Case {
        void (*spoil)(platform::ImageRecord&);
    } cases[] = {
        {[](platform::ImageRecord& r) { r.depth = 16; }},
        {[](platform::ImageRecord& r) { r.buffer1 = nullptr; }},
        {[](platform::ImageRecord& r) { r.palette = nullptr; }},
        {[](platform::ImageRecord& r) { r.paletteSize = 300; }},
        {[](platform::ImageRecord& r) { r.bytesPerLine = 2; }},
        {[](platform::ImageRecord& r) { r.height = 0; }},
    };
    for (const Case& c : cases) {
        auto fresh = rmtest::Checker(4, 1);
        c.spoil(fresh->record);
        EXPECT_EQ(platform::TextureMap::Create(&fresh->record), nullptr);
    }
    EXPECT_EQ(platform::TextureMap::Create(nullptr), nullptr);
    EXPECT_FALSE(texture->SetDecalSize(0, 1));
    EXPECT_FALSE(texture->SetShades(6));
}

} // namespace
