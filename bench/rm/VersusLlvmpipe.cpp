// The software renderer against OpenGL on Mesa's llvmpipe, side by side on one core.
//
//   rm_VersusLlvmpipe [--rounds N] [--frames N] [--cpu N] [--images DIR] [--ours-only]
//
// Each scene is drawn by both renderers from the same mesh, camera, texture, light and z-buffer
// (16-bit depth, a 640 x 480 target, nearest texels, back faces culled): the renderer into a
// 16-bit 5-6-5 or an 8-bit target, llvmpipe into a 5-6-5 framebuffer object through an EGL
// context without a window. The two take turns, a batch of frames each, round after round, so
// both see the same machine; each line gives the median frame time of each and their ratio.
// The process pins itself to one core and asks llvmpipe for one thread (LP_NUM_THREADS=1).
// --images writes what each drew, as PPM files, for a look by eye. --ours-only times the
// software renderer alone (for a profiler).
#include "bench/BenchMain.h"
#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/RenderDevice.h"
#include "platform/rm/TextureMap.h"
#include "platform/rm/Viewport.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Draws the same scenes with two renderers and prints, for each scene and target depth, their
// median frame times, the ratio, the pixels covered and how far the pictures differ. A SceneSpec
// describes a scene; Ours and Theirs each turn it into their own objects and offer the same Draw
// and Drawn calls, so Batch can time either one. TimeAndPrint first pins the process, then sets
// Mesa's environment, then starts OpenGL, and only after that builds scenes. Theirs works through
// the one current OpenGL context, whose state Setup must put in place before Draw, Drawn or Read
// is used.
constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int TEXTURE_SIZE = 64;

// Three indices in faces make a triangle, clockwise as seen from its front. Both renderers take
// these arrays as they are, so neither gets an easier mesh.
struct Geometry {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> faces;
};

// A wall of 50 x 50 squares (5,000 triangles), its texture repeated 4 x 4 times.
Geometry Wall() {
    constexpr int N = 50;
    Geometry g;
    for (int y = 0; y <= N; ++y)
        for (int x = 0; x <= N; ++x) {
            const float fx = static_cast<float>(x) / N, fy = static_cast<float>(y) / N;
            g.vertices.push_back({{fx * 2 - 1, 1 - fy * 2, 0}, {0, 0, -1}, fx * 4, fy * 4});
        }
    for (unsigned y = 0; y < N; ++y)
        for (unsigned x = 0; x < N; ++x) {
            // A row holds N + 1 = 51 vertices, so the first square has the corners 0, 1, 52 and
            // 51. Seen from -z, where the normals point, they run clockwise from the top left.
            const unsigned a = y * (N + 1) + x, b = a + 1, c = a + N + 2, d = a + N + 1;
            g.faces.insert(g.faces.end(), {a, b, c, a, c, d});
        }
    return g;
}

// A sphere of radius 1 with 50 stacks and 51 slices: 4,998 triangles, fronts outwards.
Geometry Sphere() {
    constexpr int STACKS = 50, SLICES = 51;
    Geometry g;
    // The last column, j = 51, repeats the place of column 0, so a square can use j + 1 without
    // wrapping. That makes 51 x 52 = 2,652 vertices.
    for (int i = 0; i <= STACKS; ++i)
        for (int j = 0; j <= SLICES; ++j) {
            const float theta = 3.1415927f * static_cast<float>(i) / STACKS;
            const float phi = 6.2831855f * static_cast<float>(j) / SLICES;
            const Point3 p{std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi)};
            // On a sphere of radius 1 about the origin a point is its own normal, so p serves as
            // both.
            g.vertices.push_back({p, p, 0, 0});
        }
    const unsigned row = SLICES + 1;
    for (unsigned i = 0; i < STACKS; ++i)
        for (unsigned j = 0; j < SLICES; ++j) {
            const unsigned a = i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            // At the top pole a and b are the same point, and at the bottom pole c and d are, so
            // one triangle of each square there would have no area. Leaving them out gives 2 * 50
            // * 51 - 2 * 51 = 4,998.
            if (i > 0) g.faces.insert(g.faces.end(), {a, c, b});
            if (i + 1 < STACKS) g.faces.insert(g.faces.end(), {a, d, c});
        }
    return g;
}

// What both renderers need to draw one scene. The placement matrix is written for row vectors,
// with the translation in the last row. Theirs keeps a reference to its spec instead of a copy, so
// a spec must outlive it.
struct SceneSpec {
    const char* name;
    Geometry geometry;
    Matrix4 placement;
    bool textured;
    bool lit;
    Rgb colour;
};

std::vector<SceneSpec> Scenes() {
    std::vector<SceneSpec> scenes;
    // Turned a little about y, large enough to cover the view at every pixel.
    scenes.push_back(
        {"unlit wall",
         Wall(),
         Matrix4::Scale(3, 3, 1) * Matrix4::RotationY(0.3f) * Matrix4::Translation(0, 0, 3),
         true,
         false,
         {1, 1, 1}});
    scenes.push_back({"lit sphere",
                      Sphere(),
                      Matrix4::RotationY(0.4f) * Matrix4::Translation(0, 0, 3),
                      false,
                      true,
                      {0.9f, 0.5f, 0.2f}});
    return scenes;
}

// The light of the lit scenes shines from the upper left, towards the lower right and north.
const Point3 LIGHT_DIRECTION = Normalized({1, -1, 1});

// One 8-bit picture for both sides: Ours hands over the image record, Theirs reads texels and
// palette and converts them. The record points into this object's own vectors, so a copy of a
// Texture would still point at the original's data; it is passed by reference.
struct Texture {
    Texture() : texels(TEXTURE_SIZE * TEXTURE_SIZE), palette(256) {
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
        // i >> 6 is the row for a width of 64, so this line is tied to TEXTURE_SIZE. Texel 65 is
        // (65 * 37) ^ 1 = 2404, stored as its low byte, 100.
        for (int i = 0; i < TEXTURE_SIZE * TEXTURE_SIZE; ++i)
            texels[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 6));
        image.width = image.height = TEXTURE_SIZE;
        image.depth = 8;
        image.bytesPerLine = TEXTURE_SIZE;
        image.buffer1 = texels.data();
        image.paletteSize = 256;
        image.palette = palette.data();
    }
    std::vector<std::uint8_t> texels;
    std::vector<ImagePaletteEntry> palette;
    ImageRecord image;
};

// The scene in the software renderer.
struct Ours {
    // Builds mesh, frames and device for one target depth. The texture stays null in an untextured
    // scene, and lamp and light stay null in an unlit one. The pixel buffer has room for 16-bit
    // pixels in both cases.
    Ours(const SceneSpec& spec, Texture& picture, bool indexed)
        : pixels(WIDTH * HEIGHT * 2, 0), indexed(indexed) {
        const Geometry& g = spec.geometry;
        mesh = Mesh::Create();
        mesh->AddGroup(static_cast<unsigned>(g.vertices.size()),
                       static_cast<unsigned>(g.faces.size() / 3), 3, g.faces.data());
        mesh->SetVertices(0, 0, static_cast<unsigned>(g.vertices.size()), g.vertices.data());
        mesh->SetGroupQuality(0, spec.lit ? QUALITY_GOURAUD : QUALITY_UNLIT_FLAT);
        mesh->SetGroupColour(0, spec.colour);
        if (spec.textured) {
            texture = TextureMap::Create(&picture.image);
            mesh->SetGroupTexture(0, texture.get());
            mesh->SetGroupMapping(0, MAPPING_PERSPECTIVE);
        }
        world = Frame::Create(nullptr);
        camera = Frame::Create(world.get());
        object = Frame::Create(world.get());
        object->SetTransform(spec.placement);
        object->AddVisual(mesh.get());
        if (spec.lit) {
            lamp = Frame::Create(world.get());
            // The lamp's frame is turned so that it faces along the light's direction, with +y as
            // up; the light itself has no direction of its own here.
            lamp->SetOrientation(nullptr, LIGHT_DIRECTION, {0, 1, 0});
            light = DirectionalLight::Create({1, 1, 1});
            lamp->AddLight(light.get());
        }
        // The pitch is in bytes: 640 for indexed pixels, 1,280 for 16-bit ones.
        device = RenderDevice::Create(
            {pixels.data(), WIDTH, HEIGHT, indexed ? WIDTH : WIDTH * 2, indexed});
        device->SetShades(indexed ? 8 : 32);
        viewport = Viewport::Create(device.get(), camera.get(), 0, 0, WIDTH, HEIGHT);
    }

    // Clears the depths within the timed call, as Theirs::Draw does, so both sides pay for it.
    void Draw() {
        viewport->ClearZBuffer();
        viewport->Render(world.get());
    }

    // Counts the pixels whose depth is no longer the cleared 0xFFFF. Since Draw clears first, the
    // count is for the last frame only.
    int Drawn() const {
        int drawn = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            drawn += device->ZBuffer()[i] != 0xFFFF;
        return drawn;
    }

    // The buffer is declared before the device that draws into it, so it is destroyed after it;
    // the same holds for the texture and the mesh that uses it.
    std::vector<std::uint8_t> pixels;
    bool indexed;
    std::unique_ptr<TextureMap> texture;
    std::unique_ptr<Mesh> mesh;
    std::unique_ptr<Frame> world, camera, object, lamp;
    std::unique_ptr<DirectionalLight> light;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Viewport> viewport;
};

// Makes an OpenGL context current without a window or any EGL surface, and returns false at the
// first step that fails. The context is never released: it stays current until the process ends.
// The environment variables for Mesa must be set before this call.
bool StartGl() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return false;
    // EGL creates OpenGL ES contexts unless told otherwise, so the API is bound before the context
    // is made.
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    // No configuration is chosen because there is no surface to match; the pixel formats come from
    // the framebuffer object in Theirs.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return false;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

// The same scene in OpenGL's fixed pipeline.
struct Theirs {
    // Uploads the scene once, so that drawing it needs no further transfer of vertices or texels.
    // A context must be current. The constructor cannot return a failure, so the caller has to
    // check complete before drawing.
    Theirs(const SceneSpec& spec, Texture& picture) : spec(spec) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, WIDTH, HEIGHT);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, WIDTH, HEIGHT);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers[1]);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

        // Vertices as x, y, z, nx, ny, nz, u, v; texture coordinates in repeats.
        std::vector<float> data;
        for (const MeshVertex& v : spec.geometry.vertices)
            data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.normal.x,
                                     v.normal.y, v.normal.z, v.u, v.v});
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(spec.geometry.faces.size() * sizeof(unsigned)),
                     spec.geometry.faces.data(), GL_STATIC_DRAW);
        // Eight floats make 32 bytes a vertex. With a buffer bound, the pointer arguments are byte
        // offsets into it: 0 for positions, 12 for normals, 24 for texture coordinates.
        const GLsizei stride = 8 * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(6 * sizeof(float)));

        if (spec.textured) {
            std::vector<std::uint16_t> texels(TEXTURE_SIZE * TEXTURE_SIZE);
            for (std::size_t i = 0; i < texels.size(); ++i) {
                const ImagePaletteEntry& c = picture.palette[picture.texels[i]];
                // Packs 8-bit channels into 5-6-5 by dropping low bits: palette entry 10 is (10,
                // 245, 70), which becomes 1, 61 and 8, so 2048 + 1952 + 8 = 4008.
                texels[i] = static_cast<std::uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 |
                                                       c.blue >> 3);
            }
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_RGB,
                         GL_UNSIGNED_SHORT_5_6_5, texels.data());
            // The default minifying filter needs mipmaps, and only level 0 is uploaded; without
            // this line the texture would be incomplete and not applied.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            // The texel replaces the vertex colour, so spec.colour has no effect on a textured
            // scene here.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        }
    }

    // The context must still be current. An untextured scene never made a texture, and its name is
    // still 0.
    ~Theirs() {
        if (texture) glDeleteTextures(1, &texture);
        glDeleteBuffers(2, buffers);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }

    // Our view: x right, y up, looking along +z, field 0.5 across the width, front 1, back plane
    // at 101. OpenGL looks along -z: the view is mirrored in z, which turns clockwise fronts into
    // counter-clockwise ones in its window (whose y grows upwards).
    void Setup() {
        // OpenGL state belongs to the context, not to this object, so everything a scene depends
        // on is set again here, and both branches below set or clear lighting and texturing.
        // Otherwise the sphere would inherit the wall's texture.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The window is 1 wide and 0.75 high at distance 1: 0.375 is 0.5 * 480 / 640, which keeps
        // pixels square.
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 101.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Fronts are clockwise in the window: mirroring z moves no vertex sideways or up, so the
        // wall's first triangle still runs top left, top right, bottom right.
        glFrontFace(GL_CW);
        // Dithering is on by default and would alter the 5-6-5 colours that the mean difference
        // compares.
        glDisable(GL_DITHER);
        glShadeModel(GL_SMOOTH);
        if (spec.lit) {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            // A directional light's position is the direction towards it, in eye space.
            const GLfloat towards[4] = {-LIGHT_DIRECTION.x, -LIGHT_DIRECTION.y, LIGHT_DIRECTION.z,
                                        0};
            // z changes sign twice, once to point towards the light and once for the mirrored
            // view, so it appears unchanged. OpenGL transforms this position by the modelview
            // matrix of the moment, so the identity must be loaded by now; the matrices set later
            // in Draw do not move the light.
            glLightfv(GL_LIGHT0, GL_POSITION, towards);
            const GLfloat white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
            glLightfv(GL_LIGHT0, GL_AMBIENT, black);
            glLightfv(GL_LIGHT0, GL_SPECULAR, black);
            // The default global ambient light is a dark grey, which would brighten the side
            // turned away from the lamp.
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
            const GLfloat colour[4] = {spec.colour.red, spec.colour.green, spec.colour.blue, 1};
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        } else {
            glDisable(GL_LIGHTING);
            glColor3f(spec.colour.red, spec.colour.green, spec.colour.blue);
        }
        if (spec.textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Each pointer call below records the array buffer bound at that moment, so the binding
        // has to come first.
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        const GLsizei stride = 8 * sizeof(float);
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glClearColor(0, 0, 0, 1);
        // Colour is cleared once here and not in Draw. Every frame covers the same pixels, so the
        // rest simply stay black.
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void Draw() {
        glClear(GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // OpenGL applies the matrix given last first: a vertex is placed in the world, then
        // mirrored in z. The lit scene's placement only turns and moves, so its normals keep
        // length 1 and need no GL_NORMALIZE.
        glScalef(1, 1, -1);
        glMultMatrixf(&spec.placement.m[0][0]); // row vectors: the rows are GL's columns
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(spec.geometry.faces.size()),
                       GL_UNSIGNED_INT, nullptr);
        // OpenGL may return before the drawing is done; waiting here makes the batch time cover
        // finished frames.
        glFinish();
    }

    int Drawn() const {
        std::vector<std::uint16_t> depths(WIDTH * HEIGHT);
        // Reads from the framebuffer bound by Setup. The far plane's depth of 1 arrives as 0xFFFF,
        // so the count matches the meaning of Ours::Drawn.
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, depths.data());
        return static_cast<int>(std::count_if(depths.begin(), depths.end(),
                                              [](std::uint16_t d) { return d != 0xFFFF; }));
    }

    // The picture top row first, as 5-6-5 pixels.
    std::vector<std::uint16_t> Read() const {
        std::vector<std::uint16_t> pixels(WIDTH * HEIGHT);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels.data());
        std::vector<std::uint16_t> flipped(pixels.size());
        // OpenGL returns the bottom row first, so row 0 of the result is taken from row 479, as
        // the software renderer's buffer begins at the top.
        for (int y = 0; y < HEIGHT; ++y)
            std::memcpy(&flipped[static_cast<std::size_t>(y) * WIDTH],
                        &pixels[static_cast<std::size_t>(HEIGHT - 1 - y) * WIDTH], WIDTH * 2);
        return flipped;
    }

    const SceneSpec& spec;
    GLuint framebuffer = 0, renderbuffers[2] = {}, buffers[2] = {}, texture = 0;
    bool complete = false;
};

// Sorts its own copy, leaving the caller's times in order. The list must not be empty, which at
// least one round ensures. Of 15 values it takes the eighth; of an even number, the upper of the
// two in the middle.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Returns milliseconds per frame, averaged over the batch. The clock is read only twice, so its
// cost is spread over all frames. frames must be at least 1, as TimeAndPrint makes sure.
template <typename Draw>
double Batch(int frames, Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        draw();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

void WritePpm(const std::string& path, const std::vector<std::uint16_t>& pixels) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << WIDTH << " " << HEIGHT << "\n255\n";
    for (const std::uint16_t p : pixels) {
        const int r = p >> 11, g = p >> 5 & 63, b = p & 31;
        // Widens each channel to 8 bits by repeating its top bits below, so that full stays full:
        // red 31 becomes 248 | 7 = 255, and red 16 becomes 128 | 4 = 132. A plain shift would end
        // at 248.
        const char rgb[3] = {static_cast<char>(r << 3 | r >> 2), static_cast<char>(g << 2 | g >> 4),
                             static_cast<char>(b << 3 | b >> 2)};
        out.write(rgb, 3);
    }
}

// Returns the exit code for a bad command line, so that a caller can print and leave in one
// statement.
int Usage() {
    std::fprintf(stderr,
                 "usage: rm_VersusLlvmpipe [--rounds N] [--frames N] [--cpu N] [--images DIR] "
                 "[--ours-only]\n");
    return 2;
}

// Returns 0 when every line was printed, 1 when the core, the context or the framebuffer cannot be
// had, and 2 for wrong arguments.
int TimeAndPrint(int argc, char** argv) {
    int rounds = 15, frames = 20, cpu = -1;
    std::string images;
    bool oursOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ours-only") {
            oursOnly = true;
            continue;
        }
        // Every option from here on takes a value, so a last word without one ends in the usage
        // text, whether it is known or not. Counts that are zero, negative or not numbers become
        // 1.
        if (i + 1 >= argc) return Usage();
        if (arg == "--rounds")
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--frames")
            frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--cpu")
            cpu = std::atoi(argv[++i]);
        else if (arg == "--images")
            images = argv[++i];
        else
            return Usage();
    }
    // One core for both: the last one this process may use, unless told otherwise.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    // There is no break, so the highest allowed core wins: with cores 0 to 3 allowed, cpu ends as
    // 3.
    if (cpu < 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed)) cpu = c;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // Threads started later inherit this mask, so pinning comes before OpenGL starts and may
    // create its own.
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        std::fprintf(stderr, "rm_VersusLlvmpipe: cannot pin to core %d\n", cpu);
        return 1;
    }
    // Mesa reads these variables while it starts up, so they must be set before StartGl. The last
    // argument replaces values already in the environment.
    setenv("LP_NUM_THREADS", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    if (!StartGl()) {
        std::fprintf(stderr, "rm_VersusLlvmpipe: no OpenGL context on EGL surfaceless\n");
        return 1;
    }
    // Printing the renderer's name lets the reader confirm that llvmpipe is really what was
    // measured.
    std::printf("core %d; OpenGL: %s, %s; %d rounds of %d frames each\n", cpu,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), rounds, frames);
    std::printf("%-11s %5s %9s %9s %7s %9s %9s %8s\n", "scene", "bits", "ours ms", "llvm ms",
                "ratio", "ours px", "llvm px", "mean diff");

    Texture picture;
    // The list returned by Scenes lives until the loop ends, so the reference kept in Theirs stays
    // valid.
    for (const SceneSpec& spec : Scenes()) {
        Theirs theirs(spec, picture);
        if (!theirs.complete) {
            std::fprintf(stderr, "rm_VersusLlvmpipe: incomplete framebuffer\n");
            return 1;
        }
        // Only the software renderer changes its depth. On the 8-bit line llvmpipe still draws
        // into its 5-6-5 target, so the two sides do not do identical work there.
        for (const bool indexed : {false, true}) {
            Ours ours(spec, picture, indexed);
            theirs.Setup();
            // One untimed frame each, so that first-use costs stay out of the batches. With
            // --ours-only, it is also the only frame llvmpipe draws, and the pixel count and the
            // difference come from it.
            ours.Draw();
            theirs.Draw();
            std::vector<double> oursTimes, theirTimes;
            for (int round = 0; round < rounds; ++round) {
                oursTimes.push_back(Batch(frames, [&] { ours.Draw(); }));
                // With --ours-only a fixed 1.0 stands in for each batch, so Median has values to
                // work on and the printed ratio is simply our own milliseconds.
                if (!oursOnly)
                    theirTimes.push_back(Batch(frames, [&] { theirs.Draw(); }));
                else
                    theirTimes.push_back(1.0);
            }
            const double mine = Median(oursTimes), llvm = Median(theirTimes);

            // How alike the pictures are: pixels drawn (depth written) and the mean difference
            // of the channels, on a scale of 0 to 255 (16-bit targets only).
            const std::vector<std::uint16_t> gl = theirs.Read();
            const int glDrawn = theirs.Drawn();
            double difference = 0;
            std::vector<std::uint16_t> mineRgb(WIDTH * HEIGHT);
            if (!indexed) {
                std::memcpy(mineRgb.data(), ours.pixels.data(), mineRgb.size() * 2);
                for (std::size_t i = 0; i < gl.size(); ++i) {
                    const int a = mineRgb[i], b = gl[i];
                    // The factors bring 5-bit and 6-bit steps to a common scale. Channels that
                    // differ by 1, 2 and 0 steps add 8 + 8 + 0 = 16.
                    difference += std::abs((a >> 11) - (b >> 11)) * 8 +
                                  std::abs((a >> 5 & 63) - (b >> 5 & 63)) * 4 +
                                  std::abs((a & 31) - (b & 31)) * 8;
                }
                // Averages over three channels of all 307,200 pixels. Background that is black in
                // both pictures counts too, and lowers the mean for the sphere.
                difference /= 3.0 * static_cast<double>(gl.size());
                if (!images.empty()) {
                    // The scene's name goes in with its space, as in "unlit wall-ours.ppm". The
                    // directory must already exist, since opening a file does not create it.
                    const std::string stem = images + "/" + std::string(spec.name);
                    WritePpm(stem + "-ours.ppm", mineRgb);
                    WritePpm(stem + "-llvmpipe.ppm", gl);
                }
            }
            // The ratio is ours over llvmpipe's, so a value below 1 means the software renderer
            // was faster.
            std::printf("%-11s %5d %9.3f %9.3f %7.3f %9d %9d", spec.name, indexed ? 8 : 16, mine,
                        llvm, mine / llvm, ours.Drawn(), glDrawn);
            // Indexed pixels are palette numbers, not colours, so there is no difference to print
            // for them.
            if (indexed)
                std::printf(" %8s\n", "-");
            else
                std::printf(" %8.2f\n", difference);
        }
    }
    return 0;
}

} // namespace

Bench ThisBench() {
    return {.run = TimeAndPrint};
}
