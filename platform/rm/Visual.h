#pragma once
// Something a frame can show: a mesh, a texture drawn as a decal, or a whole frame whose subtree
// is drawn under every frame that shows it. A visual may be shown by many frames; destroying it
// takes it off every frame that shows it, so a frame never holds a dead visual.
namespace platform {

enum class VisualKind { Mesh, Decal, Frame };

class Visual {
public:
    Visual(const Visual&) = delete;
    Visual& operator=(const Visual&) = delete;

    VisualKind Kind() const { return kind; }

protected:
    explicit Visual(VisualKind kind) : kind(kind) {}
    // Takes this visual off every live frame.
    ~Visual();

private:
    VisualKind kind;
};

} // namespace platform
