#include "platform/rm/Frame.h"

#include <algorithm>

namespace platform {
namespace {
bool creationFailing = false;
}

std::unique_ptr<Frame> Frame::Create(Frame* parent) {
    if (creationFailing) return nullptr;
    std::unique_ptr<Frame> frame(new Frame());
    if (parent) parent->AddChild(frame.get());
    return frame;
}

Frame::~Frame() {
    Detach();
    for (Frame* child : children)
        child->parent = nullptr;
}

void Frame::Detach() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent = nullptr;
}

void Frame::AddChild(Frame* child) {
    child->Detach();
    child->parent = this;
    children.push_back(child);
}

void Frame::DeleteChild(Frame* child) {
    if (child->parent == this) child->Detach();
}

Matrix4 Frame::WorldTransform() const {
    Matrix4 world = transform;
    for (const Frame* up = parent; up; up = up->parent)
        world = world * up->transform;
    return world;
}

void Frame::SetCreationFailing(bool failing) {
    creationFailing = failing;
}

} // namespace platform
