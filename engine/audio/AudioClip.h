#pragma once
// A sound decoded once, kept in memory in its file's own rate and channels, and shared by every
// source.
//
// Clips loaded from files are decoded by the asset loader's workers: the clip exists at once, and
// its samples (and so its length) are handed over at the next frame, or waited for when first
// asked (engine/resources/AssetLoader.h), so a clip always reads the same whenever it is asked.
// What the mixer plays is the playing format (kSampleRate, stereo): a clip stored in another is
// converted when a voice starts it, and the copy lives only while voices play it.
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
    /// The playing format: 16-bit signed, interleaved stereo at 44.1 kHz.
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    /// A clip from interleaved 16-bit samples of `channels` (1 or 2) at `rate` frames a second
    /// (a trailing partial frame is dropped).
    AudioClip(std::string name, std::vector<int16_t> samples, int rate = kSampleRate,
              int channels = kChannels);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without extension.
    const std::string& name() const { return _name; }
    /// The resource path it was loaded from ("" for a clip made in memory).
    const std::string& path() const { return _path; }
    /// Length in seconds.
    double length() const {
        return static_cast<double>(frameCount()) / static_cast<double>(sampleRate());
    }
    /// Number of sample frames (one sample per channel each).
    size_t frameCount() const { return samples().size() / static_cast<size_t>(channels()); }
    /// The samples as stored: interleaved, channels() of them a frame, sampleRate() frames a
    /// second.
    const std::vector<int16_t>& samples() const {
        if (_job) settle();
        return _samples;
    }
    int sampleRate() const {
        if (_job) settle();
        return _rate;
    }
    int channels() const {
        if (_job) settle();
        return _channels;
    }

    /// The samples in the playing format: the stored ones when they are in it, else a converted
    /// copy shared by everyone holding it (made again once all have let go). Main thread. Null
    /// when the conversion fails (logged once).
    std::shared_ptr<const std::vector<int16_t>> playable() const;

    /// The Resources loader for ".ogg" and ".wav": checks the file now and decodes it on the
    /// loader's workers.
    static std::shared_ptr<AudioClip> loadFile(const ResourceFile& file, std::string& error);

private:
    void settle() const;
    void adopt();

    std::string _name;
    std::string _path;
    std::vector<int16_t> _samples;
    int _rate = kSampleRate;
    int _channels = kChannels;
    std::shared_ptr<ClipJob> _job;                                // the samples being decoded
    mutable std::weak_ptr<const std::vector<int16_t>> _playable;  // the converted copy, if held
    mutable bool _warnedConvert = false;
};

}  // namespace lw
