#pragma once
// A sound decoded once into the mixing format, kept in memory and shared by every source.
//
// Clips loaded from files are decoded by the asset loader's workers: the clip exists at once, and
// its samples (and so its length) are handed over at the next frame, or waited for when first
// asked (engine/resources/AssetLoader.h), so a clip always reads the same whenever it is asked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lw {

struct ResourceFile;
class ClipJob;

class AudioClip {
public:
    /// The one sample format every clip is decoded into: 16-bit signed, interleaved stereo.
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    /// A clip from interleaved stereo samples at kSampleRate (an odd trailing sample is dropped).
    AudioClip(std::string name, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without extension.
    const std::string& name() const { return _name; }
    /// The resource path it was loaded from ("" for a clip made in memory).
    const std::string& path() const { return _path; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frameCount()) / kSampleRate; }
    /// Number of sample frames (one sample per channel each).
    size_t frameCount() const { return samples().size() / kChannels; }
    const std::vector<int16_t>& samples() const {
        if (_job) settle();
        return _samples;
    }

    /// The Resources loader for ".ogg" and ".wav": checks the file now and decodes it on the
    /// loader's workers through the running engine's AudioDevice.
    static std::shared_ptr<AudioClip> loadFile(const ResourceFile& file, std::string& error);

private:
    void settle() const;
    void adopt();

    std::string _name;
    std::string _path;
    std::vector<int16_t> _samples;
    std::shared_ptr<ClipJob> _job;  // the samples being decoded
};

}  // namespace lw
