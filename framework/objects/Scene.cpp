/*
 * Sets up and tears down a level's world and publishes it through file-wide state: the current
 * scene, a linked list, a count and a table of taken indices. The constructor claims an index and
 * a root frame before it makes the scene current, and the free functions answer from that scene or
 * end fatally. The destructor empties the scene's Thing list before it lets the root frame go.
 */
#include "framework/objects/Scene.h"

#include "framework/core/FatalError.h"
#include "framework/objects/Smart.h"
#include "framework/objects/Thing.h"

namespace {

Scene* currentScene = nullptr;
Scene* sceneList = nullptr;
int sceneCount = 0;
bool indexInUse[MAXIMUM_SCENES] = {};

} // namespace

Scene::Scene() {
    if (sceneCount >= MAXIMUM_SCENES) FatalError("too many scenes created");
    if (sceneCount > 0) FatalError("more than one scene created");
    // The count check above leaves at least one slot free, so the search ends inside the table.
    while (indexInUse[index])
        ++index;
    indexInUse[index] = true;
    frame = platform::Frame::Create(nullptr);
    if (!frame) FatalError("topscene, Scene, CreateFrame() failed");
    next = sceneList;
    sceneList = this;
    currentScene = this;
    ++sceneCount;
}

Scene::~Scene() {
    currentScene = this;
    // A thing's destructor may delete further things, so take the newest one each time round.
    while (Thing* newest = Thing::Instances().TailIn(index)) {
        Smart<Thing> handle(newest);
        delete handle.Get();
    }
    frame.reset();

    Scene** link = &sceneList;
    while (*link && *link != this)
        link = &(*link)->next;
    if (!*link) FatalError("can't delete scene from list");
    *link = next;
    next = nullptr;

    currentScene = sceneList;
    --sceneCount;
    indexInUse[index] = false;
}

Scene* Scene::Current() {
    return currentScene;
}

int Scene::Count() {
    return sceneCount;
}

platform::Frame* CurrentSceneFrame() {
    if (!currentScene) FatalError("no current scene frame");
    return currentScene->Frame();
}

int CurrentSceneIndex() {
    if (!currentScene) FatalError("no current scene index");
    return currentScene->Index();
}
