#include "platform/rm/SoftwareRenderer.h"

#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/TextureMap.h"
#include "platform/rm/Viewport.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int MAX_POLYGON = 16; // a triangle clipped by six planes has at most nine corners

bool ZEnabledFor(const Frame& frame, bool inherited) {
    switch (frame.ZBufferMode()) {
    case ZBUFFER_ENABLE:
        return true;
    case ZBUFFER_DISABLE:
        return false;
    default:
        return inherited;
    }
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Rgb Clamped(Rgb c) {
    return {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue)};
}

float Length(Point3 p) {
    return std::sqrt(Dot(p, p));
}

// The normal transform of an affine world transform: the inverse transposed.
Point3 TransformNormal(const Matrix4& inverse, Point3 n) {
    return Normalized({Dot(inverse.Row(0), n), Dot(inverse.Row(1), n), Dot(inverse.Row(2), n)});
}

} // namespace

SoftwareRenderer::SoftwareRenderer(const RenderTarget& target, std::uint16_t* zBuffer)
    : rasterizer(target, zBuffer) {}

void SoftwareRenderer::Render(const Viewport& viewport, const Frame& frame) {
    const Matrix4 cameraWorld = viewport.Camera()->WorldTransform();
    view = cameraWorld.AffineInverse();
    eye = cameraWorld.Row(3);

    const float width = static_cast<float>(viewport.Width());
    const float height = static_cast<float>(viewport.Height());
    scale = std::max(width, height) * 0.5f / viewport.Field();
    centreX = static_cast<float>(viewport.X()) + width * 0.5f;
    centreY = static_cast<float>(viewport.Y()) + height * 0.5f;
    halfWidth = width * 0.5f / scale;
    halfHeight = height * 0.5f / scale;
    front = viewport.Front();
    far = viewport.Front() + viewport.Back();
    depthScale = 65535.0f / (1.0f / front - 1.0f / far);
    rasterizer.SetClip({viewport.X(), viewport.Y(), viewport.X() + viewport.Width(),
                        viewport.Y() + viewport.Height()});

    lights.clear();
    CollectLights(*frame.Root());

    bool zEnabled = true;
    for (const Frame* up = &frame; up; up = up->Parent())
        if (up->ZBufferMode() != ZBUFFER_FROM_PARENT) {
            zEnabled = up->ZBufferMode() == ZBUFFER_ENABLE;
            break;
        }
    DrawFrame(frame, frame.WorldTransform(), zEnabled);
}

void SoftwareRenderer::CollectLights(const Frame& frame) {
    if (!frame.Lights().empty()) {
        const Point3 direction = Normalized(frame.WorldTransform().Row(2));
        for (const DirectionalLight* light : frame.Lights())
            lights.push_back({direction, light->Colour()});
    }
    for (const Frame* child : frame.Children())
        CollectLights(*child);
}

void SoftwareRenderer::DrawFrame(const Frame& frame, const Matrix4& world, bool zEnabled) {
    for (const Visual* visual : frame.Visuals()) {
        switch (visual->Kind()) {
        case VisualKind::Mesh:
            DrawMesh(static_cast<const Mesh&>(*visual), world, zEnabled);
            break;
        case VisualKind::Decal:
            DrawDecal(static_cast<const TextureMap&>(*visual), world, zEnabled);
            break;
        case VisualKind::Frame: {
            const auto& shown = static_cast<const Frame&>(*visual);
            DrawFrame(shown, shown.Transform() * world, ZEnabledFor(shown, zEnabled));
            break;
        }
        }
    }
    for (const Frame* child : frame.Children())
        DrawFrame(*child, child->Transform() * world, ZEnabledFor(*child, zEnabled));
}

void SoftwareRenderer::DrawMesh(const Mesh& mesh, const Matrix4& world, bool zEnabled) {
    const Matrix4 toView = world * view;
    for (unsigned g = 0; g < mesh.GroupCount(); ++g)
        DrawGroup(*mesh.Group(g), world, toView, zEnabled);
}

Rgb SoftwareRenderer::Lighting(Point3 position, Point3 normal, const MeshGroup& group) const {
    const Material* material = group.material.get();
    Rgb sum = material ? material->Emissive() : Rgb{};
    const bool specular = material && material->Power() > 0.0f;
    const Point3 toEye = Normalized(eye - position);
    for (const auto& light : lights) {
        const float facing = -Dot(normal, light.direction);
        if (facing > 0.0f) {
            sum.red += light.colour.red * group.colour.red * facing;
            sum.green += light.colour.green * group.colour.green * facing;
            sum.blue += light.colour.blue * group.colour.blue * facing;
        }
        if (specular) {
            const Point3 halfway = Normalized(toEye - light.direction);
            const float along = Dot(normal, halfway);
            if (along > 0.0f) {
                const float power = std::pow(along, material->Power());
                const Rgb s = material->Specular();
                sum.red += s.red * light.colour.red * power;
                sum.green += s.green * light.colour.green * power;
                sum.blue += s.blue * light.colour.blue * power;
            }
        }
    }
    return Clamped(sum);
}

void SoftwareRenderer::DrawGroup(const MeshGroup& group, const Matrix4& world,
                                 const Matrix4& toView, bool zEnabled) {
    const bool lit = (group.quality & 8) != 0;
    const bool smooth = (group.quality & 7) != 0;
    const std::size_t count = group.vertices.size();
    viewVertices.resize(count);
    outcodes.resize(count);
    worldPositions.resize(count);
    const Rgb unlit = Clamped(group.colour);
    const Matrix4 inverse = world.AffineInverse();

    const TextureMap* texture = group.texture;
    const float texWidth = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float texHeight = texture ? static_cast<float>(texture->Height()) : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const MeshVertex& vertex = group.vertices[i];
        ViewVertex& out = viewVertices[i];
        out.position = toView.TransformPoint(vertex.position);
        outcodes[i] = static_cast<std::uint8_t>(Outcode(out.position));
        out.u = vertex.u * texWidth;
        out.v = vertex.v * texHeight;
        out.colour = unlit;
        if (lit) {
            worldPositions[i] = world.TransformPoint(vertex.position);
            if (smooth)
                out.colour =
                    Lighting(worldPositions[i], TransformNormal(inverse, vertex.normal), group);
        }
    }

    TriangleStyle style;
    style.texture = texture;
    style.perspective = (group.mapping & MAPPING_PERSPECTIVE) != 0;
    style.coloured = lit || !(unlit == Rgb{1.0f, 1.0f, 1.0f});
    style.zTest = style.zWrite = zEnabled;

    ViewVertex polygon[MAX_POLYGON];
    for (std::size_t f = 0; f + 2 < group.indices.size(); f += 3) {
        const unsigned i0 = group.indices[f], i1 = group.indices[f + 1], i2 = group.indices[f + 2];
        // Wholly outside one plane: nothing to draw.
        if ((outcodes[i0] & outcodes[i1] & outcodes[i2]) != 0) continue;
        const Point3 p0 = viewVertices[i0].position, p1 = viewVertices[i1].position,
                     p2 = viewVertices[i2].position;
        // Clockwise as seen is the front: its normal points back at the eye.
        if (Dot(Cross(p2 - p1, p0 - p1), p0) >= 0.0f) continue;
        polygon[0] = viewVertices[i0];
        polygon[1] = viewVertices[i1];
        polygon[2] = viewVertices[i2];
        if (lit && !smooth) {
            const Point3 w0 = worldPositions[i0], w1 = worldPositions[i1], w2 = worldPositions[i2];
            const Point3 centre = (w0 + w1 + w2) * (1.0f / 3.0f);
            const Rgb colour = Lighting(centre, Normalized(Cross(w2 - w1, w0 - w1)), group);
            polygon[0].colour = polygon[1].colour = polygon[2].colour = colour;
        }
        const bool crossing = (outcodes[i0] | outcodes[i1] | outcodes[i2]) != 0;
        DrawPolygon(polygon, 3, crossing, style, texture ? texture->Width() : 1,
                    texture ? texture->Height() : 1);
    }
}

int SoftwareRenderer::ClipPolygon(ViewVertex* polygon, int count, ViewVertex* scratch) const {
    auto distance = [&](int plane, const Point3& p) {
        switch (plane) {
        case 0:
            return p.z - front;
        case 1:
            return far - p.z;
        case 2:
            return p.x + halfWidth * p.z;
        case 3:
            return halfWidth * p.z - p.x;
        case 4:
            return p.y + halfHeight * p.z;
        default:
            return halfHeight * p.z - p.y;
        }
    };
    ViewVertex* in = polygon;
    ViewVertex* out = scratch;
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ViewVertex& a = in[i];
            const ViewVertex& b = in[(i + 1) % count];
            const float da = distance(plane, a.position), db = distance(plane, b.position);
            if (da >= 0.0f) out[kept++] = a;
            if ((da >= 0.0f) != (db >= 0.0f)) {
                const float t = da / (da - db);
                ViewVertex& c = out[kept++];
                c.position = a.position + (b.position - a.position) * t;
                c.u = a.u + (b.u - a.u) * t;
                c.v = a.v + (b.v - a.v) * t;
                c.colour = {a.colour.red + (b.colour.red - a.colour.red) * t,
                            a.colour.green + (b.colour.green - a.colour.green) * t,
                            a.colour.blue + (b.colour.blue - a.colour.blue) * t};
            }
        }
        count = kept;
        std::swap(in, out);
    }
    if (in != polygon) std::copy(in, in + count, polygon);
    return count;
}

int SoftwareRenderer::Outcode(const Point3& p) const {
    return (p.z < front ? 1 : 0) | (p.z > far ? 2 : 0) | (p.x < -halfWidth * p.z ? 4 : 0) |
           (p.x > halfWidth * p.z ? 8 : 0) | (p.y < -halfHeight * p.z ? 16 : 0) |
           (p.y > halfHeight * p.z ? 32 : 0);
}

void SoftwareRenderer::DrawPolygon(ViewVertex* polygon, int count, bool crossing,
                                   const TriangleStyle& style, int texWidth, int texHeight) {
    if (crossing) {
        ViewVertex scratch[MAX_POLYGON];
        count = ClipPolygon(polygon, count, scratch);
        if (count < 3) return;
    }

    // Shift the texture coordinates by whole repeats so that they start at 0 or above.
    float uShift = 0.0f, vShift = 0.0f;
    if (style.texture) {
        float uMin = polygon[0].u, vMin = polygon[0].v;
        for (int i = 1; i < count; ++i) {
            uMin = std::min(uMin, polygon[i].u);
            vMin = std::min(vMin, polygon[i].v);
        }
        uShift = std::floor(uMin / static_cast<float>(texWidth)) * static_cast<float>(texWidth);
        vShift = std::floor(vMin / static_cast<float>(texHeight)) * static_cast<float>(texHeight);
    }

    RasterVertex screen[MAX_POLYGON];
    const float inverseFront = 1.0f / front;
    for (int i = 0; i < count; ++i) {
        const ViewVertex& p = polygon[i];
        RasterVertex& s = screen[i];
        s.invZ = 1.0f / p.position.z;
        s.x = centreX + p.position.x * scale * s.invZ;
        s.y = centreY - p.position.y * scale * s.invZ;
        s.depth = (inverseFront - s.invZ) * depthScale;
        s.u = p.u - uShift;
        s.v = p.v - vShift;
        s.colour = p.colour;
    }
    for (int i = 1; i + 1 < count; ++i)
        rasterizer.DrawTriangle(screen[0], screen[i], screen[i + 1], style);
}

void SoftwareRenderer::DrawDecal(const TextureMap& texture, const Matrix4& world, bool zEnabled) {
    const Point3 origin = view.TransformPoint(world.Row(3));
    if (origin.z < front || origin.z > far) return;
    const float invZ = 1.0f / origin.z;
    const float width = texture.DecalWidth() * Length(world.Row(0)) * scale * invZ;
    const float height = texture.DecalHeight() * Length(world.Row(1)) * scale * invZ;
    const float x = centreX + origin.x * scale * invZ;
    const float y = centreY - origin.y * scale * invZ;
    const float left = x - static_cast<float>(texture.DecalOriginX()) * width /
                               static_cast<float>(texture.Width());
    const float top = y - static_cast<float>(texture.DecalOriginY()) * height /
                              static_cast<float>(texture.Height());
    rasterizer.DrawDecal(texture, left, top, width, height, (1.0f / front - invZ) * depthScale,
                         texture.DecalTransparency(), zEnabled, zEnabled);
}

} // namespace platform
