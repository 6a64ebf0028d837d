// Scan behaviour: markers are scanned while the visits create and delete markers (chosen by the
// seeded random engine), a nested scan counts them, and a handle outlives its marker.
#include "framework/objects/ClassList.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/objects/Thing.h"
#include "framework/random/IntegerEngine.h"
#include "tools/tvek-sim/Scenario.h"

#include <memory>

namespace {

// constinit lets no run-time code set this up; RegisterClasses gives it its name before the first
// Marker is made.
constinit ClassID MARKER_ID;

class Marker : public virtual Thing {
public:
    static const ClassID& ClassId() { return MARKER_ID; }
    DoubleLink<Marker> markerLink;
    using InstanceList = ClassList<Marker, &Marker::markerLink>;
    // A static in a function, so the list is built at the first call and not in the unordered
    // start-up of globals.
    static InstanceList& Instances() {
        static InstanceList list(MARKER_ID);
        return list;
    }

    Marker() {
        SetIconClass(MARKER_ID);
        Instances().Join(this);
        EndConstruction();
    }
    ~Marker() override { Instances().Leave(this); }
};

void RegisterClasses() {
    static const bool registered = [] {
        MARKER_ID.Register("Marker", ICON);
        return true;
    }();
    (void)registered;
}

// Markers are named by creation order within the run, so that runs compare line for line.
std::int32_t firstSerial = 0;

// Wraps the pointer so that << picks the operator below; a bare pointer would print its address,
// which can differ between runs.
struct Tag {
    const Marker* marker;
};
std::ostream& operator<<(std::ostream& out, Tag tag) {
    return out << "marker " << tag.marker->Serial() - firstSerial;
}

void PrintList(std::ostream& out, const char* what) {
    out << what << ':';
    for (Marker* m = Marker::Instances().HeadInScene(); m; m = Marker::InstanceList::Next(m))
        out << " [" << Tag{m} << ']';
    out << '\n';
}

} // namespace

void RunScansScenario(const SimOptions&, std::ostream& out) {
    RegisterClasses();
    auto scene = std::make_unique<Scene>();
    // The first marker's serial becomes number 0: with 7 here, serial 9 prints as marker 2.
    firstSerial = (new Marker)->Serial();
    for (int i = 1; i < 6; ++i)
        new Marker;
    PrintList(out, "created");

    IntegerEngine choice(0, 3, 0.0f, 0);
    auto& markers = Marker::Instances();
    markers.BeginScan();
    int created = 0;
    while (Marker* m = markers.NextScan()) {
        out << "visit " << Tag{m};
        switch (choice.Value()) {
        case 0:
            out << " deletes itself";
            // m is dangling from here on, so the visit prints its text first and touches m no
            // more.
            delete m;
            break;
        case 1:
            // The last marker has no next one, and the visit then changes nothing.
            if (Marker* next = Marker::InstanceList::Next(m)) {
                out << " deletes the next one " << Tag{next};
                delete next;
            }
            break;
        case 2:
            // Two new markers at most, so the scan can't be kept going by its own additions.
            if (created < 2) {
                ++created;
                out << " creates " << Tag{new Marker};
            }
            break;
        default: {
            int inner = 0;
            // This opens a second scan on the list the outer one is still walking; its own EndScan
            // must close it before the outer NextScan is called again.
            markers.BeginScan();
            while (markers.NextScan())
                ++inner;
            markers.EndScan();
            out << " nested scan sees " << inner;
        }
        }
        out << '\n';
    }
    markers.EndScan();
    PrintList(out, "left");

    Smart<Marker> handle(markers.HeadInScene());
    out << "handle to the first marker: " << (handle.IsValid() ? "valid" : "stale") << '\n';
    delete handle.Get();
    new Marker; // may well take the freed address
    // The address may be in use again, so a handle that compared addresses alone could take the
    // new marker for its own.
    out << "after deleting it: " << (handle.IsValid() ? "valid" : "stale") << '\n';
    scene.reset();
    out << "scene deleted, things left " << Thing::Instances().CountInScene() << '\n';
}
