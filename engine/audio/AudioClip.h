#pragma once
// A sound decoded once into the mixing format, kept in memory and shared by every source.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lw {

struct ResourceFile;

class AudioClip {
public:
    /// The one sample format every clip is decoded into: 16-bit signed, interleaved stereo.
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    /// A clip from interleaved stereo samples at kSampleRate (an odd trailing sample is dropped).
    AudioClip(std::string name, std::vector<int16_t> samples);

    /// The file name without extension.
    const std::string& name() const { return _name; }
    /// The resource path it was loaded from ("" for a clip made in memory).
    const std::string& path() const { return _path; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frameCount()) / kSampleRate; }
    /// Number of sample frames (one sample per channel each).
    size_t frameCount() const { return _samples.size() / kChannels; }
    const std::vector<int16_t>& samples() const { return _samples; }

    /// The Resources loader for ".ogg" and ".wav": decodes through the running engine's
    /// AudioDevice.
    static std::shared_ptr<AudioClip> loadFile(const ResourceFile& file, std::string& error);

private:
    std::string _name;
    std::string _path;
    std::vector<int16_t> _samples;
};

}  // namespace lw
