// The help the tree holds names each level's real goal: "Mission - Que faire ?" of each level
// holds the words of its goal, and none of another level's, and the things the words name are
// laid out in that level's layout file, as the game builds it.
#include "LayoutThings.h"

#include "platform/files/Files.h"
#include "platform/surfaces/Windows1252.h"
#include "shell/HelpFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A level's goal: words its mission must hold (UTF-8), and the class of the layout they name
// (null for what the level makes as it plays: matches, grubs, cheese), with how many at least.
struct GoalWord {
    int level;
    const char* words;
    const char* placed;
    int count;
};

constexpr GoalWord GOALS[] = {
    {0, "cinq noix", "Food1", 5},
    {0, "porte du nid", "NidDoor", 1},
    {1, "Nid", "Nid", 1},
    {1, "conduites", nullptr, 0},
    {1, "mur est", "NidDoor", 1},
    {2, "boîte d'allumettes", "Matchbox", 1},
    {2, "cinq allumettes", nullptr, 0},
    {3, "larves transporteuses", nullptr, 0},
    {3, "dix charges", nullptr, 0},
    {3, "cérumen", nullptr, 0},
    {3, "Papa", "Dad", 1},
    {3, "bouton", "ShieldButton", 1},
    {4, "Vudade", "Vudade", 1},
    {4, "trois fois", nullptr, 0},
    {4, "Davur", "Davur", 1},
    {4, "commode", nullptr, 0},
    {5, "tapettes", "MouseTrap", 7},
    {5, "sept morceaux de fromage", nullptr, 0},
    {5, "Maman", nullptr, 0},
    {6, "poêle", "Furnace", 1},
    {6, "puantilateur", "Stinkulator", 1},
    {6, "prenez une allumette à la porte du nid", "NidDoor", 1},
    {7, "zappeurs", "Zapper", 1},
    {7, "Voziriza", "Voziriza", 1},
    {7, "Vezivo", nullptr, 0},
    {7, "Roriro", "Roriro", 1},
    {7, "sel", "SaltPile", 1},
};

std::vector<std::string> Topics(const std::string& gamePath) {
    std::string text;
    const std::string name = gamePath.substr(gamePath.find_last_of('\\') + 1);
    EXPECT_TRUE(platform::ReadTextFile(std::string(TVEK_GAME_DIR) + "/help/" + name, text)) << name;
    std::vector<std::string> topics;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        topics.push_back(text.substr(start, end - start));
    topics.push_back(text.substr(start));
    return topics;
}

bool Letter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0xC0;
}

// Whether the text holds the words as words; words in lower case may begin a sentence.
bool Holds(const std::string& text, const std::string& words) {
    const char first = words[0];
    const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
    for (std::size_t at = 0; at + words.size() <= text.size(); ++at) {
        if (text.compare(at + 1, words.size() - 1, words, 1) != 0) continue;
        if (text[at] != first && !(first >= 'a' && first <= 'z' && text[at] == capital)) continue;
        if (at > 0 && Letter(text[at - 1])) continue;
        if (at + words.size() < text.size() && Letter(text[at + words.size()])) continue;
        return true;
    }
    return false;
}

// How many of each class the level's layout file in the tree places, read by the game's reader.
std::map<std::string, int> Placed(int level) {
    std::string text;
    EXPECT_TRUE(platform::ReadTextFile(std::string(TVEK_GAME_DIR) + "/Assets/ControlFiles/" +
                                           LevelLayoutOf(level).fileName + ".txt",
                                       text));
    std::map<std::string, int> placed;
    for (const LayoutThing& thing : LayoutThings(level, text))
        ++placed[thing.className];
    return placed;
}

TEST(HelpWordsTest, EachMissionNamesItsLevelsGoalAndNoOtherLevels) {
    std::vector<std::string> missions;
    for (int level = 0; level < 8; ++level) {
        const std::vector<std::string> topics = Topics(LevelHelpFile(level));
        ASSERT_EQ(topics.size(), static_cast<std::size_t>(LEVEL_HELP_CONTEXTS)) << level;
        missions.push_back(topics[HELP_CONTEXT_MISSION]);
        EXPECT_GT(topics[HELP_CONTEXT_HINTS].size(), 200u) << level;
    }
    for (const GoalWord& goal : GOALS) {
        const std::string words = platform::Utf8ToWindows1252(goal.words);
        for (int level = 0; level < 8; ++level) {
            // The nid's door is every level's but the attic's.
            if (goal.placed && std::string(goal.placed) == "NidDoor" && level != goal.level)
                continue;
            EXPECT_EQ(Holds(missions[static_cast<std::size_t>(level)], words), level == goal.level)
                << "level " << level << " and \"" << goal.words << "\" of level " << goal.level
                << ":\n"
                << platform::Windows1252ToUtf8(missions[static_cast<std::size_t>(level)]);
        }
    }
}

TEST(HelpWordsTest, TheThingsAMissionNamesAreInItsLevelsLayout) {
    for (const GoalWord& goal : GOALS) {
        if (!goal.placed) continue;
        EXPECT_GE(Placed(goal.level)[goal.placed], goal.count)
            << goal.placed << " in level " << goal.level << " (\"" << goal.words << "\")";
    }
    // The attic has no nid's door to name.
    EXPECT_EQ(Placed(7)["NidDoor"], 0);
}

} // namespace
