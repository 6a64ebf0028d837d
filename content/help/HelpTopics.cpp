#include "content/help/HelpTopics.h"

#include "platform/surfaces/Windows1252.h"
#include "shell/HelpFiles.h"

namespace {

constexpr const char* STAND_IN = "\n\n(Rubrique de remplacement : le texte d'origine n'est pas "
                                 "disponible.)";

std::string BaseName(const char* gamePath) {
    const std::string path(gamePath);
    return path.substr(path.find_last_of('\\') + 1);
}

struct Level {
    const char* title;
    const char* mission;
    const char* hints;
};

// By scene 0 to 7.
const Level LEVELS[] = {
    {"Le garage",
     "Apportez les allumettes jusqu'à la porte du nid, en évitant les robots-insectes que lâchent "
     "les portes robots.",
     "Volez bas entre les meubles : les robots vous perdent de vue derrière eux."},
    {"Les conduites de Dozovo",
     "Escortez les larves transporteuses jusqu'à la porte du nid et repoussez les vagues de "
     "robots.",
     "Les conduites sont étroites : freinez avant les virages."},
    {"L'atelier", "Portez le fromage jusqu'à la porte du nid et éliminez les ennemis désignés.",
     "Les établis cachent de la nourriture : mangez pour reprendre des forces."},
    {"Le salon",
     "Libérez ou distrayez le personnage que les robots retiennent, puis gagnez la porte du nid.",
     "Le bouton du bouclier se presse d'un coup de poing."},
    {"La chambre de Davur",
     "Éliminez les robots-insectes de chaque vague sans vous faire voir de Davur.",
     "Les jouets au sol font de bons abris."},
    {"La cuisine",
     "Apportez les allumettes à la porte du nid malgré le placard de maman et son aérosol.",
     "Restez loin de l'aérosol : son nuage fait perdre une vie."},
    {"Le vestibule du puantilateur", "Arrêtez le puantilateur et atteignez la porte du nid.",
     "Le puantilateur souffle par à-coups : passez entre deux bouffées."},
    {"Le grenier", "Battez les méchants du grenier pour finir le jeu.",
     "Gardez vos zings pour le dernier combat."},
};

} // namespace

std::vector<StandInHelpFile> StandInHelpFiles() {
    std::vector<StandInHelpFile> files;
    StandInHelpFile game{BaseName(GAME_HELP_FILE), {}};
    game.topics = {
        "Sommaire de l'aide\n\n1. Comment faire voler Tolvëk ?\n2. Contrôles\n3. Qu'est-ce qui "
        "figure à l'écran ?\n4. Comment améliorer la vitesse de trame ?\n5. Infos générales de "
        "barre de menus",
        "Comment faire voler Tolvëk ?\n\nTolvëk vole à travers les pièces de la maison. Les "
        "flèches le dirigent, le bouton de tir crache, le bouton de vol plané et le bouton "
        "d'élévation changent sa façon de voler.",
        "Contrôles\n\nFlèches gauche et droite : tourner.\nFlèches haut et bas : piquer et "
        "monter.\nOrigine ou E, Page précédente ou R : pivoter.\nF ou Espace : tirer, courir.\nD "
        "ou Maj : vol plané.\nS ou Ctrl : élévation.\nÉchap ou F3 : pause.\nF2 : nouveau jeu.",
        "Qu'est-ce qui figure à l'écran ?\n\nLa pièce, vue de derrière Tolvëk, et les compteurs "
        "de vies, de zings et de zaps.",
        "Comment améliorer la vitesse de trame ?\n\nChoisissez une fenêtre ou un écran plus petit "
        "dans « Paramètres de l'écran », ou moins de textures dans « Options avancées ».",
        "Infos générales de barre de menus\n\nJeu : nouveau jeu, charger, quitter.\nOptions : "
        "écran, musique, manette, handicap.\nRetour : revenir à un niveau atteint.\nAide et "
        "Astuces : ces rubriques.\nOuvrir un menu met le jeu en pause.",
    };
    files.push_back(std::move(game));
    for (std::size_t scene = 0; scene < LEVEL_HELP_FILES.size(); ++scene) {
        const Level& level = LEVELS[scene];
        StandInHelpFile file{BaseName(LEVEL_HELP_FILES[scene]), {}};
        file.topics = {level.title, std::string("Mission - Que faire ?\n\n") + level.mission,
                       std::string("Astuces de Dozovo\n\n") + level.hints};
        files.push_back(std::move(file));
    }
    for (StandInHelpFile& file : files)
        for (std::string& topic : file.topics)
            topic += STAND_IN;
    return files;
}

std::string HelpFileBytes(const StandInHelpFile& file) {
    std::string bytes;
    for (std::size_t n = 0; n < file.topics.size(); ++n) {
        if (n > 0) bytes += '\f';
        bytes += platform::Utf8ToWindows1252(file.topics[n]);
    }
    return bytes;
}
