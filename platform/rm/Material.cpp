/*
 * Each material enters one registry when constructed and leaves it when destroyed, which keeps the
 * list oldest first.
 */
#include "platform/rm/Material.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<Material*>& Registry() {
    // Allocated once and never freed, so a material destroyed during program exit can still
    // unregister.
    static auto* live = new std::vector<Material*>();
    return *live;
}
} // namespace

Material::Material(float power) : power(power) {
    Registry().push_back(this);
}

std::shared_ptr<Material> Material::Create(float power) {
    return std::shared_ptr<Material>(new Material(power));
}

Material::~Material() {
    auto& live = Registry();
    live.erase(std::find(live.begin(), live.end(), this));
}

const std::vector<Material*>& Material::LiveMaterials() {
    return Registry();
}

} // namespace platform
