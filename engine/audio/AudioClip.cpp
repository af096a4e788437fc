#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace lw {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
    _samples.resize(frameCount() * kChannels);
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const ResourceFile& file, std::string& error) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        error = "cannot decode " + file.file.string() + ": no engine is running";
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (!engine->system<AudioDevice>().decode(file.file, samples, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>(file.file.stem().string(), std::move(samples));
    clip->_path = file.path;
    return clip;
}

namespace {
const bool kLoaderRegistered = [] {
    Resources::registerLoader<AudioClip>({".ogg", ".wav"}, &AudioClip::loadFile);
    return true;
}();
}  // namespace

}  // namespace lw
