/*
 * Draws a frame and everything below it into the target, as seen through a viewport. Render first
 * sets the view, projection, depth scale and lights that all later steps read, then DrawFrame
 * walks the hierarchy and passes meshes and decals on. A mesh group goes through stages that
 * depend on their order: transform and outcodes, culling, lighting and projection of the surviving
 * vertices, then clipping where needed and rasterizing. The per-vertex arrays are members reused
 * from group to group, so their contents are good only for the group being drawn. SSE2 loops
 * handle four vertices at a time and must agree with the scalar code that finishes the rest.
 */
#include "platform/rm/SoftwareRenderer.h"

#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/ShadeRamps.h"
#include "platform/rm/TextureMap.h"
#include "platform/rm/Viewport.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

constexpr int MAX_POLYGON = 16; // a triangle clipped by six planes has at most nine corners

// One switch for all renderers, read by TransformToView and DrawGroup. It chooses how the work is
// done and should not change the picture.
bool vectorsUsed = true;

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

// A plain average without weights for the eye: (1, 0.5, 0) gives 0.5.
float Mean(Rgb c) {
    return (c.red + c.green + c.blue) * (1.0f / 3.0f);
}

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 becomes 255 without
// overflowing.
std::uint8_t Byte(float component) {
    return static_cast<std::uint8_t>(Clamp01(component) * 255.0f + 0.5f);
}

// The normal transform of an affine world transform: the inverse transposed.
Point3 TransformNormal(const Matrix4& inverse, Point3 n) {
    // Using the inverse keeps normals perpendicular to surfaces that are scaled unevenly. The
    // result is normalized because scaling also changes its length.
    return Normalized({Dot(inverse.Row(0), n), Dot(inverse.Row(1), n), Dot(inverse.Row(2), n)});
}

} // namespace

SoftwareRenderer::SoftwareRenderer(const RenderTarget& target, std::uint16_t* zBuffer,
                                   ShadeRamps& ramps)
    : rasterizer(target, zBuffer), target(target), ramps(ramps) {}

void SoftwareRenderer::UseVectors(bool use) {
    vectorsUsed = use;
}

void SoftwareRenderer::Render(const Viewport& viewport, const Frame& frame, int shadeCount) {
    // At least one shade, since the count sizes the ramps and their loops.
    shades = std::max(shadeCount, 1);
    const Matrix4 cameraWorld = viewport.Camera()->WorldTransform();
    view = cameraWorld.AffineInverse();
    // Vectors are rows here, so row 3 of a transform is its position, and in a product the left
    // matrix applies first.
    eye = cameraWorld.Row(3);

    const float width = static_cast<float>(viewport.Width());
    const float height = static_cast<float>(viewport.Height());
    // The field is half the view's extent at depth 1 along the longer side. For 640 x 480 and a
    // field of 0.5, scale is 640, halfWidth 0.5 and halfHeight 0.375, so a point with x = 0.5 z
    // lands on the right edge.
    scale = std::max(width, height) * 0.5f / viewport.Field();
    centreX = static_cast<float>(viewport.X()) + width * 0.5f;
    centreY = static_cast<float>(viewport.Y()) + height * 0.5f;
    halfWidth = width * 0.5f / scale;
    halfHeight = height * 0.5f / scale;
    front = viewport.Front();
    // Back is measured from the front plane, not from the eye.
    far = viewport.Front() + viewport.Back();
    // Makes depth linear in 1/z, from 0 at the front plane to 65535 at the far one. This needs a
    // front above 0 and a far plane beyond it. With front 1 and far 100, a point at z 2 already
    // gets about 33098, so half the range is spent close to the eye.
    depthScale = 65535.0f / (1.0f / front - 1.0f / far);
    rasterizer.SetClip({viewport.X(), viewport.Y(), viewport.X() + viewport.Width(),
                        viewport.Y() + viewport.Height()});

    // Lights are gathered again for each call, from the root down, so a light outside the drawn
    // frame's own branch still shines on it.
    lights.clear();
    CollectLights(*frame.Root());

    // The nearest frame at or above this one with a mode of its own decides; if none has one, the
    // z-buffer is on.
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
        // A light shines along its frame's z axis, which is row 2. Scaling is normalized away, so
        // it doesn't affect brightness.
        const Point3 direction = Normalized(frame.WorldTransform().Row(2));
        for (const DirectionalLight* light : frame.Lights())
            lights.push_back({direction, light->Colour()});
    }
    for (const Frame* child : frame.Children())
        CollectLights(*child);
}

// The world matrix is built up on the way down instead of being asked of each frame. A frame shown
// as a visual therefore appears where it is shown, whatever its own parent is. The z-buffer
// setting is inherited along the same path.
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
    // Positions go from model to view space in one multiplication. The world matrix is still
    // passed on, because lighting works in world space.
    const Matrix4 toView = world * view;
    for (unsigned g = 0; g < mesh.GroupCount(); ++g)
        DrawGroup(*mesh.Group(g), world, toView, zEnabled);
}

// Adds up emissive, diffuse and specular light in world space, for a normal of length 1. The group
// colour tints only the diffuse part. Position matters only for the specular part, so callers
// without one may pass any point.
Rgb SoftwareRenderer::Lighting(Point3 position, Point3 normal, const MeshGroup& group) const {
    const Material* material = group.material.get();
    Rgb sum = material ? material->Emissive() : Rgb{};
    const bool specular = material && material->Power() > 0.0f;
    const Point3 toEye = specular ? Normalized(eye - position) : Point3{};
    for (const auto& light : lights) {
        // A light's direction points away from its source, so a surface facing the light has a
        // negative dot product with it.
        const float facing = -Dot(normal, light.direction);
        if (facing > 0.0f) {
            sum.red += light.colour.red * group.colour.red * facing;
            sum.green += light.colour.green * group.colour.green * facing;
            sum.blue += light.colour.blue * group.colour.blue * facing;
        }
        if (specular) {
            // The highlight peaks where the normal lies halfway between the directions to the eye
            // and to the light; a higher power narrows it.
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

// The counterpart of Lighting for indexed targets, where a pixel can only pick a shade of a ramp.
// Colours are reduced to their means and there is no specular part. Without a texture the group
// colour is left out, as it already chose the ramp. A white light at facing 0.5 gives 0.5; a
// texture under group colour (1, 0.5, 0) lowers that to 0.25.
float SoftwareRenderer::Intensity(Point3 normal, const MeshGroup& group) const {
    const Material* material = group.material.get();
    float sum = material ? Mean(material->Emissive()) : 0.0f;
    for (const auto& light : lights) {
        const float facing = -Dot(normal, light.direction);
        if (facing > 0.0f) sum += Mean(light.colour) * facing;
    }
    // A texture's ramps are its texels' colours: the group colour tints them by its mean.
    if (group.texture) sum *= Mean(Clamped(group.colour));
    return Clamp01(sum);
}

void SoftwareRenderer::DrawGroup(const MeshGroup& group, const Matrix4& world,
                                 const Matrix4& toView, bool zEnabled) {
    const bool indexed = target.indexed;
    // Bit 8 turns lighting on, and any of the low three bits asks for it per vertex instead of per
    // face: 8 is lit flat, 9 is lit smoothly.
    const bool lit = (group.quality & 8) != 0;
    const bool smooth = (group.quality & 7) != 0;
    const Material* material = group.material.get();
    const bool specular = !indexed && material && material->Power() > 0.0f;
    // World positions serve face normals and the direction to the eye.
    const bool placed = lit && (!smooth || specular);
    const std::size_t count = group.vertices.size();
    // Resizing keeps old values from earlier groups, so an element must be written before it is
    // read.
    viewVertices.resize(count);
    screenVertices.resize(count);
    outcodes.resize(count);
    if (placed) worldPositions.resize(count);
    const Rgb unlit = Clamped(group.colour);
    const float unlitIntensity = group.texture ? Mean(unlit) : 1.0f;
    const Matrix4 inverse = lit ? world.AffineInverse() : Matrix4{};

    const TextureMap* texture = group.texture;
    const float texWidth = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float texHeight = texture ? static_cast<float>(texture->Height()) : 1.0f;
    TransformToView(group.vertices.data(), count, toView);

    // The faces to draw: in front, and not wholly outside one plane. Only their vertices are
    // lit and projected, in one pass after the culling.
    frontFaces.clear();
    used.assign(count, 0);
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t f = 0; f + 2 < group.indices.size(); f += 3) {
        const unsigned i0 = group.indices[f], i1 = group.indices[f + 1], i2 = group.indices[f + 2];
        // A bit common to all three codes means one plane has the whole triangle outside. Codes 4,
        // 20 and 4 share bit 4 and are dropped; 4, 8 and 0 share none, so the face stays and may
        // need clipping.
        if ((outcodes[i0] & outcodes[i1] & outcodes[i2]) != 0) continue;
        // The eye is the origin of view space, so p0 doubles as the line of sight. Faces seen
        // edge-on or without area give 0 and are dropped too.
        const Point3 p0 = viewVertices[i0].position, p1 = viewVertices[i1].position,
                     p2 = viewVertices[i2].position;
        // Clockwise as seen is the front: its normal points back at the eye.
        if (Dot(Cross(p2 - p1, p0 - p1), p0) >= 0.0f) continue;
        frontFaces.push_back(static_cast<unsigned>(f));
        used[i0] = used[i1] = used[i2] = 1;
    }
    // A vertex shared by several faces is listed once, so it is lit and projected once. The packed
    // list also lets LightFour take any four neighbours in it.
    usedList.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!used[i]) continue;
        usedList.push_back(static_cast<unsigned>(i));
        const MeshVertex& vertex = group.vertices[i];
        ViewVertex& out = viewVertices[i];
        // Must come after TransformToView, whose vector stores overwrite u. Coordinates become
        // texels: u 0.5 on a texture 64 wide is 32.
        out.u = vertex.u * texWidth;
        out.v = vertex.v * texHeight;
        out.colour = unlit;
        out.intensity = unlitIntensity;
        if (placed) worldPositions[i] = world.TransformPoint(vertex.position);
    }
    if (lit && smooth) {
        // Four vertices at a time where the lighting is the plain diffuse sum.
        std::size_t k = 0;
        // Ten vertices make two calls of four, and the scalar loop below carries on from k = 8
        // with the last two.
        if (!indexed && !specular && vectorsUsed)
            for (; k + 4 <= usedList.size(); k += 4)
                LightFour(&usedList[k], group, inverse);
        for (; k < usedList.size(); ++k) {
            const unsigned i = usedList[k];
            ViewVertex& out = viewVertices[i];
            const Point3 normal = TransformNormal(inverse, group.vertices[i].normal);
            if (indexed)
                out.intensity = Intensity(normal, group);
            else
                out.colour = Lighting(specular ? worldPositions[i] : Point3{}, normal, group);
        }
    }
    // A code of 0 puts the vertex at or beyond the front plane, so the division by z is sound.
    // Vertices outside are left unprojected; their faces go through DrawPolygon, which projects
    // after clipping.
    for (const unsigned i : usedList)
        if (outcodes[i] == 0) Project(viewVertices[i], screenVertices[i]);

    TriangleStyle style;
    style.texture = texture;
    style.perspective = (group.mapping & MAPPING_PERSPECTIVE) != 0;
    // False only when no light applies and the factor is exactly 1, so that leaving it out changes
    // nothing.
    style.coloured = lit || (indexed ? unlitIntensity != 1.0f : !(unlit == Rgb{1.0f, 1.0f, 1.0f}));
    style.zTest = style.zWrite = zEnabled;
    if (indexed) {
        if (texture) {
            // Textures bring their own shade count; the device's count serves faces without one.
            style.shades = std::max(texture->Shades(), 1);
            style.entries = ramps.TextureTable(*texture, style.shades);
        } else {
            // The group colour is in the ramp itself, so the intensity carries light alone. An
            // unlit face has intensity 1 and thus shows the brightest shade.
            style.shades = shades;
            style.entries =
                ramps.Ramp(Byte(unlit.red), Byte(unlit.green), Byte(unlit.blue), style.shades);
            // Holds when entry k is the first entry plus k, as in a ramp that got its own space.
            // Borrowed entries may lie anywhere, so each one is checked.
            style.consecutive = true;
            for (int k = 1; k < style.shades; ++k)
                style.consecutive = style.consecutive && style.entries[k] == style.entries[0] + k;
        }
    }

    const int texW = texture ? texture->Width() : 1, texH = texture ? texture->Height() : 1;
    ViewVertex polygon[MAX_POLYGON];
    for (const unsigned f : frontFaces) {
        const unsigned i0 = group.indices[f], i1 = group.indices[f + 1], i2 = group.indices[f + 2];
        // Any bit in any corner sends the face to the clipper.
        const bool crossing = (outcodes[i0] | outcodes[i1] | outcodes[i2]) != 0;
        // A face lit as a whole has one colour for its corners.
        bool faceLit = false;
        Rgb faceColour;
        float faceIntensity = 0.0f;
        if (lit && !smooth) {
            faceLit = true;
            // World positions exist here because flat lighting is one of the cases that set
            // placed. The corner order matches the culling test, so the normal points out of the
            // visible side.
            const Point3 w0 = worldPositions[i0], w1 = worldPositions[i1], w2 = worldPositions[i2];
            const Point3 normal = Normalized(Cross(w2 - w1, w0 - w1));
            if (indexed) {
                faceIntensity = Intensity(normal, group);
            } else {
                const Point3 centre = (w0 + w1 + w2) * (1.0f / 3.0f);
                faceColour = Lighting(centre, normal, group);
            }
        }
        if (crossing) {
            // Clipping and face lighting change the corners, so they work on copies; neighbouring
            // faces may share these vertices.
            polygon[0] = viewVertices[i0];
            polygon[1] = viewVertices[i1];
            polygon[2] = viewVertices[i2];
            if (faceLit)
                for (int k = 0; k < 3; ++k) {
                    polygon[k].colour = faceColour;
                    polygon[k].intensity = faceIntensity;
                }
            DrawPolygon(polygon, 3, true, style, texW, texH);
            continue;
        }
        // Wholly inside: the corners were projected with their vertices.
        const RasterVertex* corners[3] = {&screenVertices[i0], &screenVertices[i1],
                                          &screenVertices[i2]};
        if (faceLit) {
            // Copies again, for the same reason. They must outlive the pointers in corners, so the
            // draw call stays inside this block.
            RasterVertex faceCorners[3] = {*corners[0], *corners[1], *corners[2]};
            for (int k = 0; k < 3; ++k) {
                faceCorners[k].colour = faceColour;
                faceCorners[k].intensity = faceIntensity;
                corners[k] = &faceCorners[k];
            }
            DrawCorners(corners, style, texW, texH);
            continue;
        }
        DrawCorners(corners, style, texW, texH);
    }
}

// The short way for a triangle that needs no clipping. Its corners are already projected, which
// leaves only the texture shift.
void SoftwareRenderer::DrawCorners(const RasterVertex* const* corners, const TriangleStyle& style,
                                   int texWidth, int texHeight) {
    float uShift = 0.0f, vShift = 0.0f;
    if (style.texture) TextureShift(corners, 3, texWidth, texHeight, uShift, vShift);
    rasterizer.DrawTriangle(*corners[0], *corners[1], *corners[2], style, uShift, vShift);
}

// Cuts the polygon by one plane after another, in the order of the bits in Outcode. The result
// ends up in polygon and its corner count is returned, 0 if nothing remains. Both arrays need room
// for the added corners, as a convex polygon can gain one at each plane.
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
    // The arrays swap roles after each plane, so one pass reads what the last one wrote.
    ViewVertex* in = polygon;
    ViewVertex* out = scratch;
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ViewVertex& a = in[i];
            const ViewVertex& b = in[(i + 1) % count];
            const float da = distance(plane, a.position), db = distance(plane, b.position);
            // A corner on the plane counts as inside, as it does in Outcode.
            if (da >= 0.0f) out[kept++] = a;
            if ((da >= 0.0f) != (db >= 0.0f)) {
                // The signs differ here, so the divisor can't be 0. Distances 1 and -3 give t =
                // 0.25, a quarter of the way from a to b. Mixing colours and texture coordinates
                // linearly is right because this is view space, before the division by z.
                const float t = da / (da - db);
                ViewVertex& c = out[kept++];
                c.position = a.position + (b.position - a.position) * t;
                c.u = a.u + (b.u - a.u) * t;
                c.v = a.v + (b.v - a.v) * t;
                c.colour = {a.colour.red + (b.colour.red - a.colour.red) * t,
                            a.colour.green + (b.colour.green - a.colour.green) * t,
                            a.colour.blue + (b.colour.blue - a.colour.blue) * t};
                c.intensity = a.intensity + (b.intensity - a.intensity) * t;
            }
        }
        count = kept;
        std::swap(in, out);
    }
    // Six swaps bring the result back to polygon by themselves; an odd number of planes would
    // leave it in scratch.
    if (in != polygon) std::copy(in, in + count, polygon);
    return count;
}

// One bit per plane, 0 when inside all six. With halfWidth 0.5, a point at x 6 and z 10 is beyond
// the limit of 5 and gets bit 8. The vector loop in TransformToView repeats these tests, so both
// must change together.
int SoftwareRenderer::Outcode(const Point3& p) const {
    return (p.z < front ? 1 : 0) | (p.z > far ? 2 : 0) | (p.x < -halfWidth * p.z ? 4 : 0) |
           (p.x > halfWidth * p.z ? 8 : 0) | (p.y < -halfHeight * p.z ? 16 : 0) |
           (p.y > halfHeight * p.z ? 32 : 0);
}

// Fills position and outcode for all vertices, used or not, since culling needs both.
void SoftwareRenderer::TransformToView(const MeshVertex* vertices, std::size_t count,
                                       const Matrix4& toView) {
    // The vector loop loads a position with the float after it and stores one the same way.
    static_assert(offsetof(MeshVertex, normal) ==
                  offsetof(MeshVertex, position) + 3 * sizeof(float));
    static_assert(offsetof(ViewVertex, u) == offsetof(ViewVertex, position) + 3 * sizeof(float));
    std::size_t i = 0;
    if (vectorsUsed) {
        // The same products and sums in the same order as TransformPoint, a lane per vertex.
        __m128 m[4][3];
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                m[row][col] = _mm_set1_ps(toView.m[row][col]);
        const __m128 frontPlane = _mm_set1_ps(front), farPlane = _mm_set1_ps(far);
        const __m128 sideX = _mm_set1_ps(halfWidth), sideY = _mm_set1_ps(halfHeight);
        const __m128 otherSideX = _mm_set1_ps(-halfWidth), otherSideY = _mm_set1_ps(-halfHeight);
        // A comparison yields all ones or all zeros per lane, so the AND leaves either the plane's
        // bit or 0.
        const auto bit = [](__m128 outside, int value) {
            return _mm_and_si128(_mm_castps_si128(outside), _mm_set1_epi32(value));
        };
        for (; i + 4 <= count; i += 4) {
            // Each load takes a position and the first component of its normal.
            __m128 x = _mm_loadu_ps(&vertices[i].position.x);
            __m128 y = _mm_loadu_ps(&vertices[i + 1].position.x);
            __m128 z = _mm_loadu_ps(&vertices[i + 2].position.x);
            __m128 w = _mm_loadu_ps(&vertices[i + 3].position.x);
            // Turns four vertices into one register per coordinate. The last one then holds the
            // normals' x, which is not used.
            _MM_TRANSPOSE4_PS(x, y, z, w);
            __m128 p[4];
            for (int col = 0; col < 3; ++col)
                p[col] = _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m[0][col]), _mm_mul_ps(y, m[1][col])),
                               _mm_mul_ps(z, m[2][col])),
                    m[3][col]);
            const __m128i codes = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(bit(_mm_cmplt_ps(p[2], frontPlane), 1),
                                          bit(_mm_cmpgt_ps(p[2], farPlane), 2)),
                             _mm_or_si128(bit(_mm_cmplt_ps(p[0], _mm_mul_ps(otherSideX, p[2])), 4),
                                          bit(_mm_cmpgt_ps(p[0], _mm_mul_ps(sideX, p[2])), 8))),
                _mm_or_si128(bit(_mm_cmplt_ps(p[1], _mm_mul_ps(otherSideY, p[2])), 16),
                             bit(_mm_cmpgt_ps(p[1], _mm_mul_ps(sideY, p[2])), 32)));
            // Narrows the four codes from 32 bits to 8. They are at most 63, so saturation never
            // alters them, and the low four bytes are the codes in vertex order.
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(codes, codes), codes);
            const std::uint32_t four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
            std::memcpy(&outcodes[i], &four, 4);
            p[3] = _mm_setzero_ps();
            _MM_TRANSPOSE4_PS(p[0], p[1], p[2], p[3]);
            // Each store runs on into the vertex's u, which is set later for the vertices used.
            for (int k = 0; k < 4; ++k)
                _mm_storeu_ps(&viewVertices[i + k].position.x, p[k]);
        }
    }
    // Takes the up to three vertices left over, or all of them when vectors are off.
    for (; i < count; ++i) {
        viewVertices[i].position = toView.TransformPoint(vertices[i].position);
        outcodes[i] = static_cast<std::uint8_t>(Outcode(viewVertices[i].position));
    }
}

// The indices must be four entries of usedList. The vertices need not be adjacent, as they are
// loaded and stored one by one.
void SoftwareRenderer::LightFour(const unsigned* indices, const MeshGroup& group,
                                 const Matrix4& inverse) {
    // Each load takes a normal with the float after it.
    static_assert(offsetof(MeshVertex, u) == offsetof(MeshVertex, normal) + 3 * sizeof(float));
    // TransformNormal and Lighting without specular light, a lane per vertex, every operation
    // as they do it.
    __m128 x = _mm_loadu_ps(&group.vertices[indices[0]].normal.x);
    __m128 y = _mm_loadu_ps(&group.vertices[indices[1]].normal.x);
    __m128 z = _mm_loadu_ps(&group.vertices[indices[2]].normal.x);
    __m128 w = _mm_loadu_ps(&group.vertices[indices[3]].normal.x);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const auto dot = [](Point3 row, __m128 a, __m128 b, __m128 c) {
        return _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(row.x), a), _mm_mul_ps(_mm_set1_ps(row.y), b)),
            _mm_mul_ps(_mm_set1_ps(row.z), c));
    };
    __m128 n[3];
    for (int k = 0; k < 3; ++k)
        n[k] = dot(inverse.Row(k), x, y, z);
    const __m128 length = _mm_sqrt_ps(_mm_add_ps(
        _mm_add_ps(_mm_mul_ps(n[0], n[0]), _mm_mul_ps(n[1], n[1])), _mm_mul_ps(n[2], n[2])));
    const __m128 zero = _mm_setzero_ps();
    // Lanes whose normal has length 0 keep it unchanged; multiplying by the infinite reciprocal
    // would give NaN there.
    const __m128 keep = _mm_cmpeq_ps(length, zero);
    const __m128 reciprocal = _mm_div_ps(_mm_set1_ps(1.0f), length);
    for (int k = 0; k < 3; ++k)
        n[k] = _mm_or_ps(_mm_and_ps(keep, n[k]), _mm_andnot_ps(keep, _mm_mul_ps(n[k], reciprocal)));

    const Material* material = group.material.get();
    const Rgb emissive = material ? material->Emissive() : Rgb{};
    __m128 sum[3] = {_mm_set1_ps(emissive.red), _mm_set1_ps(emissive.green),
                     _mm_set1_ps(emissive.blue)};
    // Negative zero is just the sign bit, so the XOR below negates a lane.
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (const auto& light : lights) {
        const __m128 facing = _mm_xor_ps(dot(light.direction, n[0], n[1], n[2]), sign);
        const __m128 lit = _mm_cmpgt_ps(facing, zero);
        const float shine[3] = {light.colour.red * group.colour.red,
                                light.colour.green * group.colour.green,
                                light.colour.blue * group.colour.blue};
        for (int c = 0; c < 3; ++c) {
            // The sum is worked out for all lanes, and the mask then keeps the old value where the
            // surface faces away.
            const __m128 more = _mm_add_ps(sum[c], _mm_mul_ps(_mm_set1_ps(shine[c]), facing));
            sum[c] = _mm_or_ps(_mm_and_ps(lit, more), _mm_andnot_ps(lit, sum[c]));
        }
    }
    // As std::clamp: below 0 gives 0, above 1 gives 1, anything else (NaN too) stays.
    const __m128 one = _mm_set1_ps(1.0f);
    // SSE min and max return their second operand when either is NaN, so the sum has to stay
    // second in both calls.
    float clamped[3][4];
    for (int c = 0; c < 3; ++c)
        _mm_storeu_ps(clamped[c], _mm_min_ps(one, _mm_max_ps(zero, sum[c])));
    for (int k = 0; k < 4; ++k)
        viewVertices[indices[k]].colour = {clamped[0][k], clamped[1][k], clamped[2][k]};
}

// Clips if asked, projects what remains and draws it as a fan. The polygon array is overwritten by
// clipping and must hold MAX_POLYGON corners.
void SoftwareRenderer::DrawPolygon(ViewVertex* polygon, int count, bool crossing,
                                   const TriangleStyle& style, int texWidth, int texHeight) {
    if (crossing) {
        ViewVertex scratch[MAX_POLYGON];
        count = ClipPolygon(polygon, count, scratch);
        // Clipping can leave nothing, and fewer than three corners enclose no area.
        if (count < 3) return;
    }

    RasterVertex screen[MAX_POLYGON];
    const RasterVertex* corners[MAX_POLYGON];
    for (int i = 0; i < count; ++i) {
        Project(polygon[i], screen[i]);
        corners[i] = &screen[i];
    }
    float uShift = 0.0f, vShift = 0.0f;
    // One shift for the whole polygon keeps the texture coordinates of its triangles in step along
    // their shared edges.
    if (style.texture) TextureShift(corners, count, texWidth, texHeight, uShift, vShift);
    // Clipping a triangle leaves it convex, so a fan from corner 0 covers it: five corners give
    // 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < count; ++i)
        rasterizer.DrawTriangle(screen[0], screen[i], screen[i + 1], style, uShift, vShift);
}

// Needs z other than 0, which clipping or an outcode of 0 ensures. With scale 640 and centreX 320,
// x 1 at z 4 lands at 320 + 160 = 480. Texture coordinates are passed undivided, next to invZ.
void SoftwareRenderer::Project(const ViewVertex& p, RasterVertex& s) const {
    s.invZ = 1.0f / p.position.z;
    s.x = centreX + p.position.x * scale * s.invZ;
    // View y grows upwards and rows grow downwards, hence the minus.
    s.y = centreY - p.position.y * scale * s.invZ;
    s.depth = (1.0f / front - s.invZ) * depthScale;
    s.u = p.u;
    s.v = p.v;
    s.colour = p.colour;
    s.intensity = p.intensity;
}

// Whole repeats of the texture to take from the corners' positions so that they start at 0 or
// above.
void SoftwareRenderer::TextureShift(const RasterVertex* const* corners, int count, int texWidth,
                                    int texHeight, float& uShift, float& vShift) {
    float uMin = corners[0]->u, vMin = corners[0]->v;
    for (int i = 1; i < count; ++i) {
        uMin = std::min(uMin, corners[i]->u);
        vMin = std::min(vMin, corners[i]->v);
    }
    const auto width = static_cast<float>(texWidth), height = static_cast<float>(texHeight);
    // Rounding down also works below 0: a minimum of -10 on a width of 64 gives a shift of -64,
    // and taking that away moves the corner to 54.
    uShift = std::floor(uMin / width) * width;
    vShift = std::floor(vMin / height) * height;
}

// A decal is an upright rectangle on screen, whatever its frame's rotation. Only the frame's
// position and the lengths of its x and y axes count.
void SoftwareRenderer::DrawDecal(const TextureMap& texture, const Matrix4& world, bool zEnabled) {
    const Point3 origin = view.TransformPoint(world.Row(3));
    // Only the centre's depth is tested, so a decal is drawn or dropped as a whole at the front
    // and far planes. This also keeps z away from 0 in the division below.
    if (origin.z < front || origin.z > far) return;
    const float invZ = 1.0f / origin.z;
    // A decal 2 wide with an axis of length 1, at scale 640 and z 4, covers 320 pixels.
    const float width = texture.DecalWidth() * Length(world.Row(0)) * scale * invZ;
    const float height = texture.DecalHeight() * Length(world.Row(1)) * scale * invZ;
    const float x = centreX + origin.x * scale * invZ;
    const float y = centreY - origin.y * scale * invZ;
    // The origin is given in texels and is rescaled to the drawn size: texel 32 of 64 in a decal
    // 320 wide puts the left edge 160 pixels before x.
    const float left = x - static_cast<float>(texture.DecalOriginX()) * width /
                               static_cast<float>(texture.Width());
    const float top = y - static_cast<float>(texture.DecalOriginY()) * height /
                              static_cast<float>(texture.Height());
    const std::uint8_t* entries = nullptr;
    if (target.indexed) {
        // A decal is drawn unlit: the brightest shade of each texel's ramp.
        const int textureShades = std::max(texture.Shades(), 1);
        // Rows of the table run from dark to bright, so the last one is wanted: with 32 shades it
        // starts at 31 * 256 = 7936.
        entries = ramps.TextureTable(texture, textureShades) +
                  static_cast<std::size_t>(textureShades - 1) * 256;
    }
    // The whole decal has the depth of its origin, by the same formula as Project, so it compares
    // correctly with mesh pixels.
    rasterizer.DrawDecal(texture, left, top, width, height, (1.0f / front - invZ) * depthScale,
                         texture.DecalTransparency(), zEnabled, zEnabled, entries);
}

} // namespace platform
