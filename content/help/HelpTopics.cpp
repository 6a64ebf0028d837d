/*
 * Puts together the topics of the game's help file and of one help file per level, then turns a
 * file into its bytes. Texts stay in UTF-8 until HelpFileBytes converts them. Topic checks each
 * block against the code page beforehand, so an unsuitable text is refused while the files are
 * being gathered.
 */
#include "content/help/HelpTopics.h"

#include "platform/surfaces/Windows1252.h"
#include "shell/HelpFiles.h"

namespace {

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned.
std::string BaseName(const char* gamePath) {
    const std::string path(gamePath);
    return path.substr(path.find_last_of('\\') + 1);
}

// The text of a block, refused when the game's code page cannot show it.
std::string Topic(const Words& help, const std::string& key) {
    // Called for its check alone; the result is not used.
    help.Windows1252(key);
    return help.Text(key);
}

// The game's topics by context.
constexpr const char* GAME_TOPICS[GAME_HELP_CONTEXTS] = {
    "game.contents", "game.flying", "game.controls", "game.screen", "game.speed", "game.menus"};

} // namespace

std::vector<StandInHelpFile> StandInHelpFiles(const Words& help) {
    std::vector<StandInHelpFile> files;
    StandInHelpFile game{BaseName(GAME_HELP_FILE), {}};
    for (const char* key : GAME_TOPICS)
        game.topics.push_back(Topic(help, key));
    files.push_back(std::move(game));
    const std::string mission = Topic(help, "heading.mission");
    const std::string hints = Topic(help, "heading.hints");
    // The position in LEVEL_HELP_FILES is also the level number that forms the keys, so the order
    // of that list decides which words a file gets.
    for (std::size_t scene = 0; scene < LEVEL_HELP_FILES.size(); ++scene) {
        const int level = static_cast<int>(scene);
        StandInHelpFile file{BaseName(LEVEL_HELP_FILES[scene]), {}};
        // The position in the list is the help context: title 0, mission 1, hints 2.
        file.topics = {Topic(help, Words::LevelKey(level, "title")),
                       mission + "\n\n" + Topic(help, Words::LevelKey(level, "mission")),
                       hints + "\n\n" + Topic(help, Words::LevelKey(level, "hints"))};
        files.push_back(std::move(file));
    }
    return files;
}

std::string HelpFileBytes(const StandInHelpFile& file) {
    std::string bytes;
    for (std::size_t n = 0; n < file.topics.size(); ++n) {
        // The form feed goes between topics only; one after the last would add an empty topic.
        if (n > 0) bytes += '\f';
        bytes += platform::Utf8ToWindows1252(file.topics[n]);
    }
    return bytes;
}
