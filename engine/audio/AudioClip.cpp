#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"

namespace lw {

namespace {

// What the first page of an Ogg Vorbis file or the header of a WAV file must say.
constexpr size_t kHeadBytes = 64;
constexpr size_t kOggSegmentCountAt = 26;
constexpr size_t kOggSegmentsAt = 27;

/// True when `file` starts as the decoder's formats do: an Ogg page holding the Vorbis
/// identification header, or a RIFF WAVE header. Checked at load, as the decoder would fail.
bool decodable(const std::filesystem::path& file) {
    std::string head(kHeadBytes, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (head.compare(0, 4, "OggS") == 0 && head.size() > kOggSegmentCountAt) {
        const size_t packet = kOggSegmentsAt + static_cast<unsigned char>(head[kOggSegmentCountAt]);
        return head.size() >= packet + 7 && head.compare(packet, 7, "\x01vorbis") == 0;
    }
    return head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
}

}  // namespace

/// Decodes one sound file on the loader's workers.
class ClipJob : public LoadJob {
public:
    explicit ClipJob(std::filesystem::path file) : _file(std::move(file)) {}
    std::vector<int16_t> samples;
    std::string error;
    bool ok = false;

protected:
    void run() override { ok = AudioDevice::decodeFile(_file, samples, error); }

private:
    std::filesystem::path _file;
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
    _samples.resize(_samples.size() / kChannels * kChannels);
}

AudioClip::~AudioClip() {
    if (_job) AssetLoader::cancel(*_job);
}

void AudioClip::settle() const {
    auto* self = const_cast<AudioClip*>(this);
    // A device still opening in the background would hold the decode up: finish it first.
    if (Engine* e = Engine::currentOrNull()) {
        if (AudioDevice* d = e->findSystem<AudioDevice>()) d->settleOpen();
    }
    AssetLoader::settle(*self->_job);
    if (self->_job) self->adopt();
}

void AudioClip::adopt() {
    if (!_job) return;
    std::shared_ptr<ClipJob> job = std::move(_job);
    _job = nullptr;
    if (!job->ok) {
        Log::error(job->error);
        return;
    }
    _samples = std::move(job->samples);
    _samples.resize(_samples.size() / kChannels * kChannels);
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const ResourceFile& file, std::string& error) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        error = "cannot decode " + file.file.string() + ": no engine is running";
        return nullptr;
    }
    // What no decoder reads fails now, as it always did; only the decoding itself waits.
    if (!decodable(file.file)) {
        error = "cannot decode " + file.file.string() + ": not an Ogg Vorbis or WAV file";
        return nullptr;
    }
    engine->system<AudioDevice>();
    auto clip = std::make_shared<AudioClip>(file.file.stem().string(), std::vector<int16_t>{});
    clip->_path = file.path;
    clip->_job = std::make_shared<ClipJob>(file.file);
    AudioClip* raw = clip.get();
    AssetLoader::submit(clip->_job, [raw] { raw->adopt(); });
    return clip;
}

namespace {
const bool kLoaderRegistered = [] {
    Resources::registerLoader<AudioClip>({".ogg", ".wav"}, &AudioClip::loadFile);
    return true;
}();
}  // namespace

}  // namespace lw
