/*
 * Builds the salt heap from one shared set of assets: a model dressed in two textures and a sphere
 * proxy to touch it by. The set is made on the first call of Assets, at start-up, and each pile
 * uses it by reference. The constructor gives the pile its shape and place, then its locks and its
 * one motive, and sets the class just before construction ends.
 */
#include "effects/SaltPile.h"

#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"

namespace {

struct SaltPileAssets {
    // Members are built in the order they stand, and each takes the address of earlier ones:
    // images, then textures, then the set, then the model.
    RenderImage topImage{17, "Props", "SA_TOP", 16, 16, 8, 1};
    RenderImage saltImage{17, "Props", "SA_SALT", 16, 16, 8, 1};
    Texture top{17, "SA_TOP", &topImage, 1.0f, 0, 2};
    Texture salt{17, "SA_SALT", &saltImage, 1.0f, 0, 2};
    TextureSet set{17, &salt, &top};
    SimpleModel model{17, "Props", "SA_MODEL", &set};
    SphereProxy proxy{17, 5.0f};
};

SaltPileAssets& Assets() {
    static SaltPileAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// A duration of 0 means no end, so the pile stays in this motive.
const MotiveState STAND(0, 0.0f);

} // namespace

SimpleModel& SaltPile::Model() {
    return Assets().model;
}

SphereProxy& SaltPile::Proxy() {
    return Assets().proxy;
}

const MotiveState& SaltPile::StandMotive() {
    return STAND;
}

SaltPile::SaltPile(const Position& where, const Orientation& facing) {
    UseBaseModelAndProxy(Model(), Proxy());
    Place(where, facing);
    SetMotionLocks(MOTION_LOCK_VERTICAL | MOTION_LOCK_HORIZONTAL | MOTION_LOCK_ROTATION);
    States()->NewMotive(STAND);
    SetItemClass(SALT_PILE_CLASS_ID, HandlerFlagsOf<SaltPile>());
    EndConstruction();
}
