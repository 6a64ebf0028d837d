#pragma once
// The surface of a mesh group beyond its colour: specular colour and power, emissive colour.
// Groups share materials, so a material lives as long as a group (or the caller) holds it.
// Every live material is in a registry, oldest first, so that equal ones can be found and shared.
#include "platform/rm/Rgb.h"

#include <memory>
#include <vector>

namespace platform {

class Material {
public:
    // A black material with the given specular power.
    static std::shared_ptr<Material> Create(float power);
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    Rgb Specular() const { return specular; }
    void SetSpecular(Rgb colour) { specular = colour; }
    Rgb Emissive() const { return emissive; }
    void SetEmissive(Rgb colour) { emissive = colour; }
    float Power() const { return power; }
    void SetPower(float value) { power = value; }

    static const std::vector<Material*>& LiveMaterials();

private:
    explicit Material(float power);

    Rgb specular;
    Rgb emissive;
    float power;
};

} // namespace platform
