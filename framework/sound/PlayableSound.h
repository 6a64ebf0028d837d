#pragma once
// A sound asset as the game objects see it: something a SoundOutput can start. The sound
// system's assets derive from it; the things only pass it on.
class PlayableSound {
public:
    virtual ~PlayableSound() = default;
};
