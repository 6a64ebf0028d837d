/*
 * Keeps a tree of frames linked by plain pointers and combines their local matrices into world
 * transforms. Points are row vectors: a child's matrix stands to the left of its parent's, and row
 * 3 holds the position. A frame owns neither its children nor its visuals and lights. Frames enter
 * a global list when constructed and leave it when destroyed, which lets a dying light be taken
 * off all of them.
 */
#include "platform/rm/Frame.h"

#include <algorithm>

namespace platform {
namespace {
bool creationFailing = false;

// Never destroyed: frames owned by static objects may die after any other static.
std::vector<Frame*>& Registry() {
    static auto* live = new std::vector<Frame*>();
    return *live;
}

template <class T>
void Remove(std::vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

// Refusing duplicates means that a single Remove is enough to clear an item.
template <class T>
void Append(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Null stands for the world itself, so a root's parent and an absent reference need no special
// case.
Matrix4 WorldOf(const Frame* frame) {
    return frame ? frame->WorldTransform() : Matrix4::Identity();
}
} // namespace

Frame::Frame() : Visual(VisualKind::Frame) {
    Registry().push_back(this);
}

// The caller owns the result; the parent only points to it.
std::unique_ptr<Frame> Frame::Create(Frame* parent) {
    if (creationFailing) return nullptr;
    std::unique_ptr<Frame> frame(new Frame());
    if (parent) parent->AddChild(frame.get());
    return frame;
}

Frame::~Frame() {
    Detach();
    // Children outlive the frame and become roots. Their local transforms stay, so their place in
    // the world may change.
    for (Frame* child : children)
        child->parent = nullptr;
    Remove(Registry(), this);
}

// This is the live list itself: creating or destroying a frame while walking it invalidates the
// walk.
const std::vector<Frame*>& Frame::LiveFrames() {
    return Registry();
}

void Frame::Detach() {
    if (!parent) return;
    Remove(parent->children, this);
    parent = nullptr;
}

const Frame* Frame::Root() const {
    const Frame* top = this;
    while (top->parent)
        top = top->parent;
    return top;
}

// Detaching first keeps a frame in one child list at most. The child must not be this frame or one
// above it, or the walks up through parent in Root and WorldTransform would not end.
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

// With a transform that moves by 10 along x and a matrix that scales by 2, Before leaves the
// origin at 10, while After moves it to 20.
void Frame::AddTransform(Combine combine, const Matrix4& matrix) {
    switch (combine) {
    case Combine::Replace:
        transform = matrix;
        break;
    case Combine::Before:
        transform = matrix * transform;
        break;
    case Combine::After:
        transform = transform * matrix;
        break;
    }
}

void Frame::AddScale(Combine combine, float x, float y, float z) {
    AddTransform(combine, Matrix4::Scale(x, y, z));
}

// The stored position is relative to the parent, so the point goes from the reference to the world
// and back down. With an unturned, unscaled parent at x = 5 and no reference, x = 8 is stored as
// 3.
void Frame::SetPosition(const Frame* reference, float x, float y, float z) {
    const Point3 world = WorldOf(reference).TransformPoint({x, y, z});
    transform.SetRow(3, WorldOf(parent).AffineInverse().TransformPoint(world));
}

bool Frame::SetOrientation(const Frame* reference, Point3 forward, Point3 up) {
    const Point3 zAxis = Normalized(forward);
    const Point3 xAxis = Normalized(Cross(up, zAxis));
    // Without a usable forward, or with up parallel to it, there is no side axis; returning here
    // leaves the transform as it was.
    if (Dot(zAxis, zAxis) == 0.0f || Dot(xAxis, xAxis) == 0.0f) return false;
    const Point3 yAxis = Cross(zAxis, xAxis);
    const Matrix4 toWorld = WorldOf(reference);
    const Matrix4 toParent = WorldOf(parent).AffineInverse();
    const Point3 axes[3] = {xAxis, yAxis, zAxis};
    for (int row = 0; row < 3; ++row) {
        // Unit length in the world keeps the reference's scale out. Rows 0 to 2 are overwritten,
        // so a scale set on this frame is lost, while its position in row 3 stays.
        const Point3 world = Normalized(toWorld.TransformVector(axes[row]));
        transform.SetRow(row, toParent.TransformVector(world));
    }
    return true;
}

Point3 Frame::GetPosition(const Frame* reference) const {
    return WorldOf(reference).AffineInverse().TransformPoint(WorldTransform().Row(3));
}

void Frame::AddVisual(Visual* visual) {
    Append(visuals, visual);
}

void Frame::DeleteVisual(Visual* visual) {
    Remove(visuals, visual);
}

void Frame::AddLight(DirectionalLight* light) {
    Append(lights, light);
}

void Frame::DeleteLight(DirectionalLight* light) {
    Remove(lights, light);
}

bool Frame::SetSortMode(int mode) {
    // The two constants serve as the lowest and highest mode, so a mode added outside them would
    // be refused. A refused value leaves the old mode in place.
    if (mode < SORT_FROM_PARENT || mode > SORT_BACK_TO_FRONT) return false;
    sortMode = mode;
    return true;
}

bool Frame::SetZBufferMode(int mode) {
    if (mode < ZBUFFER_FROM_PARENT || mode > ZBUFFER_DISABLE) return false;
    zBufferMode = mode;
    return true;
}

void Frame::SetCreationFailing(bool failing) {
    creationFailing = failing;
}

} // namespace platform
