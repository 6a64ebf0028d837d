#pragma once
// A node of the retained-mode scene graph: a parent, an ordered list of children, a local
// transform (row vectors, see Matrix4.h), the visuals it shows and the lights it carries. A frame
// knows nothing of drawing; the viewport's renderer walks it.
//
// The game creates frames with Frame::Create and owns each one. Create returns null when the
// layer cannot make a frame. Destroying a frame takes it out of its parent's children and off
// every frame that shows it as a visual; its own children stay alive and become roots. A frame
// must not become a child of its own descendant, nor a visual of a frame it shows.
//
// Every live frame is in a registry, in creation order (LiveFrames), so that a caller can find
// each frame that shows a given visual.
//
// Positions and orientations given "relative to a reference frame" are in that frame's
// coordinates; a null reference means the world. Sort and z-buffer modes keep the Retained Mode
// values: sort 0 from parent, 1 none, 2 front to back, 3 back to front; z-buffer 0 from parent,
// 1 enabled, 2 disabled. A frame whose z-buffer mode (after inheriting) is disabled draws
// without testing or writing depth; a root that inherits has the z-buffer enabled. Children
// and visuals are drawn in their order whatever the sort mode: the modes are kept for the game.
#include "platform/rm/Matrix4.h"
#include "platform/rm/Visual.h"

#include <memory>
#include <vector>

namespace platform {

class DirectionalLight;

enum class Combine { Replace, Before, After };

inline constexpr int SORT_FROM_PARENT = 0;
inline constexpr int SORT_NONE = 1;
inline constexpr int SORT_FRONT_TO_BACK = 2;
inline constexpr int SORT_BACK_TO_FRONT = 3;
inline constexpr int ZBUFFER_FROM_PARENT = 0;
inline constexpr int ZBUFFER_ENABLE = 1;
inline constexpr int ZBUFFER_DISABLE = 2;

class Frame : public Visual {
public:
    // A new frame, appended to the parent's children (a root when the parent is null).
    static std::unique_ptr<Frame> Create(Frame* parent);

    ~Frame();

    Frame* Parent() const { return parent; }
    const std::vector<Frame*>& Children() const { return children; }
    // The top of this frame's hierarchy (itself when it has no parent).
    const Frame* Root() const;

    // Moves the child to the end of this frame's children, taking it from its former parent.
    void AddChild(Frame* child);
    // Makes the child a root; nothing happens when it is not a child of this frame.
    void DeleteChild(Frame* child);

    const Matrix4& Transform() const { return transform; }
    void SetTransform(const Matrix4& local) { transform = local; }
    // Local transform followed by every ancestor's, up to the root.
    Matrix4 WorldTransform() const;

    // Replace: the matrix becomes the local transform. Before: it applies before the present
    // one (in the frame's own coordinates). After: it applies after it (in the parent's).
    void AddTransform(Combine combine, const Matrix4& matrix);
    void AddScale(Combine combine, float x, float y, float z);
    // Puts the frame's origin at (x, y, z) of the reference; the rotation stays.
    void SetPosition(const Frame* reference, float x, float y, float z);
    // Turns the frame so that its +z axis points along forward and its +y axis as close to up
    // as forward allows, both given in the reference's coordinates; the position stays and any
    // scale is dropped. Fails (false) when forward is zero or parallel to up.
    bool SetOrientation(const Frame* reference, Point3 forward, Point3 up);
    // The frame's origin in the reference's coordinates.
    Point3 GetPosition(const Frame* reference) const;

    // Adding a visual the frame already shows, or deleting one it does not, does nothing.
    void AddVisual(Visual* visual);
    void DeleteVisual(Visual* visual);
    const std::vector<Visual*>& Visuals() const { return visuals; }

    void AddLight(DirectionalLight* light);
    void DeleteLight(DirectionalLight* light);
    const std::vector<DirectionalLight*>& Lights() const { return lights; }

    int SortMode() const { return sortMode; }
    // False (and nothing changes) for a mode outside 0..3.
    bool SetSortMode(int mode);
    int ZBufferMode() const { return zBufferMode; }
    // False (and nothing changes) for a mode outside 0..2.
    bool SetZBufferMode(int mode);

    // Every live frame, oldest first.
    static const std::vector<Frame*>& LiveFrames();

    // Test hook: while set, Create fails and returns null.
    static void SetCreationFailing(bool failing);

private:
    Frame();
    void Detach();

    Frame* parent = nullptr;
    std::vector<Frame*> children;
    Matrix4 transform;
    std::vector<Visual*> visuals;
    std::vector<DirectionalLight*> lights;
    int sortMode = SORT_FROM_PARENT;
    int zBufferMode = ZBUFFER_FROM_PARENT;
};

} // namespace platform
