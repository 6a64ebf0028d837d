#pragma once
// The villain of the attic, a flying evil bug. While his allies (a Vezivo or a zapper) live he
// keeps to his home spot (motive 0), pushes the hero off when he comes near and sends one Vezivo
// at a time at him; when the last zapper falls with no Vezivo left he tears down the zappers'
// spirals and releases six Vezivo. Alone (motive 1) he flies a route of 44 waypoints, waits and
// spits at the perches, and flees along the route when the hero comes near. Only salt hurts
// him, and only while he is alone; with no point left he falls, bursts into shrapnel, a static
// ball and lightning, and tells the Director (DIRECTOR_RORIRO_DEFEATED, 3 s later), which wins
// the level.
//
// Letters: VILLAIN_CHEAT_KILL and VILLAIN_MENU_DESTROY dying; RORIRO_VEZIVO_DESTROYED (the last
// one ends his motive); RORIRO_ZAPPER_DESTROYED (the last ally of any kind: the release). Others
// ignored.
//
// The route is checked when he is built: startNode and every link must name one of the 44
// nodes, else fatal naming the node.
#include "framework/math/Vector.h"
#include "framework/objects/Pool.h"
#include "framework/random/IntegerEngine.h"
#include "framework/random/RandomTrigger.h"
#include "framework/states/ActionState.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "world/groups/CharacterClasses.h"

#include <cstdint>

class PlayableSound;

#pragma pack(push, 1)
// One waypoint of his route.
struct RoriroNode {
    Position position;
    std::uint8_t perch; // nonzero: he waits and spits here, and flees along one of three links
    std::uint8_t unused;
    std::int16_t link0;
    std::int16_t link1;
    std::int16_t link2; // followed only from a perch
};
#pragma pack(pop)
static_assert(sizeof(RoriroNode) == 20);

inline constexpr int RORIRO_NODES = 44;

// The "roriro" parameter block.
struct RoriroParameters {
    std::int32_t hitPoints;
    float flySpeed;
    float flyFactor;
    float flyLookahead;
    float turnSpeed;
    float turnFactor;
    float turnLookahead;
    float repelSpeed; // the push that keeps the hero off during the alarm
    float repelFactor;
    float repelLookahead;
    float alarmRange; // with allies: the hero this near raises the alarm
    float unused;
    float fleeRange;  // alone: the hero this near at a waypoint makes him flee
    float spitRange;  // alone at a perch: the hero this near is spat at; the spit's range
    float nodeRadius; // a waypoint or the home spot is reached within this
    Position homeSpot;
    std::int16_t startNode;
    std::uint8_t unused2[6];
    RoriroNode nodes[RORIRO_NODES];
};
static_assert(sizeof(RoriroParameters) == 960);

extern RoriroParameters roriroParameters;

// The start-up step: the block from the control directory.
void LoadRoriroParameters();

class Roriro : public RoriroMember {
public:
    static const ClassID& ClassId() { return RORIRO_CLASS_ID; }

    // Motives.
    static constexpr std::int32_t WITH_ALLIES = 0;
    static constexpr std::int32_t ALONE = 1;
    // Intents.
    static constexpr std::int32_t ALARM = 0;
    static constexpr std::int32_t HOME = 1;
    static constexpr std::int32_t FLY_TO_NODE = 2;
    static constexpr std::int32_t HOVER_AT_NODE = 3;
    static constexpr std::int32_t DYING = 4;
    static constexpr std::int32_t HIT = 5;
    static constexpr std::int32_t SPIT = 6;
    // Actions.
    static constexpr std::int32_t FLY = 0;
    static constexpr std::int32_t SPIT1 = 1;
    static constexpr std::int32_t SPIT2 = 2;
    static constexpr std::int32_t BUMPED1 = 3;
    static constexpr std::int32_t GLIDE = 4;
    static constexpr std::int32_t FLEX = 5;
    static constexpr std::int32_t PRONE = 6;
    static constexpr std::int32_t SLOW_PRONE = 7;

    static constexpr float DIRECTOR_DELAY = 3.0f;
    static constexpr int RELEASED = 6;
    // Where the six Vezivo come out, in order, facing south.
    static const Position RELEASE_POINTS[RELEASED];

    Roriro(const Position& where, const Orientation& facing);

    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override;
    void MailHandler(CharacterStates& states, const MailInfo& letter) override;
    void GlobalSpawnHandler(CharacterStates& states) override;
    void MotiveSpawnHandler(Motive& motive) override;
    void IntentSpawnHandler(Intent& intent, const Motive& parent) override;
    void IntentForceHandler(Intent& intent, const Motive& parent) override;

    std::int16_t CurrentNode() const { return currentNode; }
    std::int16_t PreviousNode() const { return previousNode; }
    // Puts him on his way to a node, as if he came from another (for the route's tests).
    void SetRoute(std::int16_t current, std::int16_t previous) {
        currentNode = current;
        previousNode = previous;
    }

    Pool hitPoints;

    static const IntentState& IntentDefinition(std::int32_t index);
    static const ActionState& ActionDefinition(std::int32_t index);
    // His sounds by file name ("Slv_tnt01", "Sls_dft01" and the rest); fatal for another name.
    static PlayableSound& Sound(const char* name);
    // Fatal naming the node when startNode or a link leaves 0..43.
    static void CheckRoute(const RoriroParameters& block);

private:
    void Release();
    void SendVezivo();
    std::int16_t NextPlainNode() const;
    bool Arrived() const;
    void FaceThe(const Position& where);

    RandomTrigger tauntTrigger;
    IntegerEngine tauntVoice;
    IntegerEngine flySound;
    IntegerEngine hoverSound;
    IntegerEngine fleeLink;
    std::int16_t currentNode;
    std::int16_t previousNode;
};

