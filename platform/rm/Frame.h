#pragma once
// A node of the retained-mode scene graph: a parent, an ordered list of children and a local
// transform (row vectors, see Matrix4.h). A frame knows nothing of drawing; what hangs visuals
// on it is added beside it, not inside it.
//
// The game creates frames with Frame::Create and owns each one. Create returns null when the
// layer cannot make a frame. Destroying a frame takes it out of its parent's children; its own
// children stay alive and become roots. A frame must not become a child of its own descendant.
#include "platform/rm/Matrix4.h"

#include <memory>
#include <vector>

namespace platform {

class Frame {
public:
    // A new frame, appended to the parent's children (a root when the parent is null).
    static std::unique_ptr<Frame> Create(Frame* parent);

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();

    Frame* Parent() const { return parent; }
    const std::vector<Frame*>& Children() const { return children; }

    // Moves the child to the end of this frame's children, taking it from its former parent.
    void AddChild(Frame* child);
    // Makes the child a root; nothing happens when it is not a child of this frame.
    void DeleteChild(Frame* child);

    const Matrix4& Transform() const { return transform; }
    void SetTransform(const Matrix4& local) { transform = local; }
    // Local transform followed by every ancestor's, up to the root.
    Matrix4 WorldTransform() const;

    // Test hook: while set, Create fails and returns null.
    static void SetCreationFailing(bool failing);

private:
    Frame() = default;
    void Detach();

    Frame* parent = nullptr;
    std::vector<Frame*> children;
    Matrix4 transform;
};

} // namespace platform
