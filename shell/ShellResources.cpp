/*
 * Parses the built-in resource script on the first look-up and serves menus, accelerators and
 * dialog templates by id from that one result. A failed parse is kept as null and not tried again:
 * menu and dialog look-ups then end in a fatal error, while accelerators come back as an empty
 * list.
 */
#include "shell/ShellResources.h"

#include <string>

#include "framework/core/FatalError.h"
#include "resources/GameResources.h"

namespace {

// Null when the script does not parse.
const platform::ResourceSet* Resources() {
    // After a good parse the set is never deleted, so references returned by the look-ups stay
    // valid until exit.
    static const platform::ResourceSet* parsed = [] {
        auto* set = new platform::ResourceSet;
        std::string error;
        if (!platform::ParseResourceScript(GameResourceScript(), *set, error)) {
            delete set;
            return static_cast<platform::ResourceSet*>(nullptr);
        }
        return set;
    }();
    return parsed;
}

} // namespace

std::unique_ptr<platform::Menu> LoadGameMenu(int id) {
    const platform::ResourceSet* set = Resources();
    if (!set || !set->menus.count(id)) FatalError("Unable to load menu");
    return std::make_unique<platform::Menu>(set->menus.at(id));
}

const std::vector<platform::Accelerator>& LoadGameAccelerators(int id) {
    static const std::vector<platform::Accelerator> none;
    const platform::ResourceSet* set = Resources();
    if (!set || !set->accelerators.count(id)) return none;
    return set->accelerators.at(id);
}

const platform::DialogTemplate& GameDialogTemplate(int id) {
    const platform::ResourceSet* set = Resources();
    if (!set || !set->dialogs.count(id)) Fatal("Unable to load dialog ", id);
    return set->dialogs.at(id);
}
