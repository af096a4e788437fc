/*
 * Maps each playback action to a fixed lowercase word.
 */
#include "engine/audio/AudioRecord.h"

namespace lw {

const char* audioActionName(AudioAction action) {
    switch (action) {
        case AudioAction::Play:
            return "play";
        case AudioAction::Pause:
            return "pause";
        case AudioAction::Resume:
            return "resume";
        case AudioAction::Stop:
            return "stop";
    }
    // Reached only by a value outside the enum; the result is still a valid string.
    return "";
}

}  // namespace lw
