#include "engine/audio/AudioClip.h"

#include <SDL.h>
// The file opening helpers only: the callback tables the header can define go unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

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

enum class ClipFormat { None, OggVorbis, Wav };

/// What `file` starts as: an Ogg page holding the Vorbis identification header, a RIFF WAVE
/// header, or neither. Checked at load, as the decoder would fail, and kept for the decoder.
ClipFormat formatOf(const std::filesystem::path& file) {
    std::string head(kHeadBytes, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (head.compare(0, 4, "OggS") == 0 && head.size() > kOggSegmentCountAt) {
        const size_t packet = kOggSegmentsAt + static_cast<unsigned char>(head[kOggSegmentCountAt]);
        return head.size() >= packet + 7 && head.compare(packet, 7, "\x01vorbis") == 0
                   ? ClipFormat::OggVorbis
                   : ClipFormat::None;
    }
    const bool wav =
        head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
    return wav ? ClipFormat::Wav : ClipFormat::None;
}

constexpr size_t kBytesPerSample = sizeof(int16_t);
constexpr int kMaxStoredChannels = 2;
constexpr int kReadBytes = 16384;

/// Converts `bytes` of `format` samples (`channels` at `rate`) into 16-bit ones at `outChannels`
/// and `outRate`, as SDL's own conversion does it (its audio streams lose samples of one large
/// write when they resample).
bool convert(const void* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
             int outChannels, int outRate, std::vector<int16_t>& out, std::string& error) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate,
                                        AUDIO_S16SYS, static_cast<Uint8>(outChannels), outRate);
    if (built < 0) {
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        return false;
    }
    if (built == 0) {
        const auto* first = static_cast<const int16_t*>(data);
        out.assign(first, first + bytes / kBytesPerSample);
        return true;
    }
    if (bytes > static_cast<size_t>(std::numeric_limits<int>::max() / cvt.len_mult)) {
        error = "cannot convert its samples: too long";
        return false;
    }
    // Converted in place: the buffer holds the longest the conversion's steps need.
    out.resize((bytes * static_cast<size_t>(cvt.len_mult) + 1) / kBytesPerSample);
    std::memcpy(out.data(), data, bytes);
    cvt.buf = reinterpret_cast<Uint8*>(out.data());
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        return false;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt) / kBytesPerSample);
    out.shrink_to_fit();
    return true;
}

/// The interpolation filter for doubling a rate: a windowed sinc at the half-sample points, 8
/// taps a side (a Blackman window), its taps summing to one so a steady level stays steady.
struct HalfSampleFilter {
    static constexpr int kSide = 8;
    std::array<float, 2 * kSide> taps{};
    HalfSampleFilter() {
        constexpr double kPi = 3.14159265358979323846;
        double sum = 0;
        for (int k = 0; k < 2 * kSide; ++k) {
            const double t = k - kSide + 0.5;  // from the new sample to input k
            const double sinc = std::sin(kPi * t) / (kPi * t);
            const double w = (t + kSide) / (2.0 * kSide);  // 0..1 across the window
            const double blackman =
                0.42 - 0.5 * std::cos(2 * kPi * w) + 0.08 * std::cos(4 * kPi * w);
            taps[static_cast<size_t>(k)] = static_cast<float>(sinc * blackman);
            sum += taps[static_cast<size_t>(k)];
        }
        for (float& tap : taps)
            tap = static_cast<float>(tap / sum);
    }
};

/// Twice the rate and stereo from interleaved `channels` (1 or 2): each input sample is kept and
/// one interpolated between it and the next. About ten times faster than SDL's resampler, so a
/// clip can be converted as it starts playing.
void doubleRateToStereo(const std::vector<int16_t>& in, int channels, std::vector<int16_t>& out) {
    static const HalfSampleFilter filter;
    constexpr size_t kTaps = 2 * HalfSampleFilter::kSide;
    const auto ch = static_cast<size_t>(channels);
    const size_t count = in.size() / ch;
    out.resize(count * 4);
    // Kept between calls (at most the longest clip played): fresh pages cost more than the work.
    thread_local std::vector<float> x;    // one channel, with silence around it
    thread_local std::vector<float> mid;  // its new samples
    x.assign(count + kTaps, 0.0f);
    mid.resize(count);
    for (size_t c = 0; c < ch; ++c) {
        for (size_t n = 0; n < count; ++n)
            x[n + HalfSampleFilter::kSide] = in[n * ch + c];
        // Tap by tap over the whole channel (the new sample n lies between inputs n and n + 1):
        // each pass is a straight multiply-add the compiler can vectorise.
        std::fill(mid.begin(), mid.end(), 0.0f);
        for (size_t k = 0; k < kTaps; ++k) {
            const float tap = filter.taps[k];
            const float* from = x.data() + 1 + k;
            for (size_t n = 0; n < count; ++n)
                mid[n] += tap * from[n];
        }
        for (size_t n = 0; n < count; ++n) {
            const float v = std::clamp(mid[n], -32768.0f, 32767.0f);
            const auto m = static_cast<int16_t>(v + (v >= 0 ? 0.5f : -0.5f));
            const int16_t kept = in[n * ch + c];
            int16_t* o = &out[n * 4];
            if (ch == 1) {
                o[0] = o[1] = kept;
                o[2] = o[3] = m;
            } else {
                o[c] = kept;
                o[2 + c] = m;
            }
        }
    }
}

bool decodeOgg(const std::filesystem::path& file, std::vector<int16_t>& samples, int& rate,
               int& channels, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) {
        error = "cannot decode " + file.string() + ": not a readable Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    rate = info ? static_cast<int>(info->rate) : 0;
    channels = info ? info->channels : 0;
    if (rate <= 0 || channels <= 0) {
        ov_clear(&vf);
        error = "cannot decode " + file.string() + ": no channels or rate";
        return false;
    }
    std::vector<int16_t> decoded;
    if (const ogg_int64_t total = ov_pcm_total(&vf, -1); total > 0)
        decoded.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    std::vector<char> buffer(kReadBytes);
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (int section = 0;;) {
        const long n = ov_read(&vf, buffer.data(), kReadBytes, bigEndian, 2, 1, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue;  // a gap in the data: what follows still plays
        const vorbis_info* now = ov_info(&vf, section);
        if (n < 0 || !now || now->channels != channels || now->rate != rate) {
            ov_clear(&vf);
            error = "cannot decode " + file.string() +
                    (n < 0 ? ": damaged Ogg Vorbis data" : ": its format changes mid-stream");
            return false;
        }
        const auto* first = reinterpret_cast<const int16_t*>(buffer.data());
        decoded.insert(decoded.end(), first, first + n / static_cast<long>(kBytesPerSample));
    }
    ov_clear(&vf);
    if (channels <= kMaxStoredChannels) {
        samples = std::move(decoded);
        return true;
    }
    std::string why;
    if (!convert(decoded.data(), decoded.size() * kBytesPerSample, AUDIO_S16SYS, channels, rate,
                 kMaxStoredChannels, rate, samples, why)) {
        error = "cannot decode " + file.string() + ": " + why;
        return false;
    }
    channels = kMaxStoredChannels;
    return true;
}

bool decodeWav(const std::filesystem::path& file, std::vector<int16_t>& samples, int& rate,
               int& channels, std::string& error) {
    SDL_AudioSpec header{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &header, &data, &bytes)) {
        error = "cannot decode " + file.string() + ": " + SDL_GetError();
        return false;
    }
    rate = header.freq;
    channels = std::min<int>(header.channels, kMaxStoredChannels);
    std::string why;
    const bool ok =
        rate > 0 && channels > 0 &&
        convert(data, bytes, header.format, header.channels, rate, channels, rate, samples, why);
    SDL_FreeWAV(data);
    if (!ok) {
        error = "cannot decode " + file.string() + ": " + (why.empty() ? "no channels" : why);
        return false;
    }
    return true;
}

}  // namespace

/// Decodes one sound file on the loader's workers, into 16-bit samples in its own rate and
/// channels (more than two are mixed down to stereo).
class ClipJob : public LoadJob {
public:
    ClipJob(std::filesystem::path file, ClipFormat format)
        : _file(std::move(file)), _format(format) {}
    std::vector<int16_t> samples;
    int rate = 0;
    int channels = 0;
    std::string error;
    bool ok = false;

protected:
    void run() override {
        ok = _format == ClipFormat::OggVorbis ? decodeOgg(_file, samples, rate, channels, error)
                                              : decodeWav(_file, samples, rate, channels, error);
    }

private:
    std::filesystem::path _file;
    ClipFormat _format;
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int rate, int channels)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _rate(std::max(1, rate)),
      _channels(std::clamp(channels, 1, kMaxStoredChannels)) {
    const auto ch = static_cast<size_t>(_channels);
    _samples.resize(_samples.size() / ch * ch);
}

AudioClip::~AudioClip() {
    if (_job) AssetLoader::cancel(*_job);
}

void AudioClip::settle() const {
    auto* self = const_cast<AudioClip*>(this);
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
    _rate = job->rate;
    _channels = job->channels;
    const auto ch = static_cast<size_t>(_channels);
    _samples.resize(_samples.size() / ch * ch);
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::playable() const {
    const std::vector<int16_t>& stored = samples();
    if (_rate == kSampleRate && _channels == kChannels) {
        // Held by no one: the clip outlives every voice playing it.
        return {std::shared_ptr<const void>(), &stored};
    }
    if (auto held = _playable.lock()) return held;
    auto copy = std::make_shared<std::vector<int16_t>>();
    std::string error;
    if (2 * _rate == kSampleRate) {
        doubleRateToStereo(stored, _channels, *copy);
    } else if (!convert(stored.data(), stored.size() * kBytesPerSample, AUDIO_S16SYS, _channels,
                        _rate, kChannels, kSampleRate, *copy, error)) {
        if (!_warnedConvert) Log::error((_path.empty() ? _name : _path) + ": " + error);
        _warnedConvert = true;
        return nullptr;
    }
    _playable = copy;
    return copy;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const ResourceFile& file, std::string& error) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        error = "cannot decode " + file.file.string() + ": no engine is running";
        return nullptr;
    }
    // What no decoder reads fails now, as it always did; only the decoding itself waits.
    const ClipFormat format = formatOf(file.file);
    if (format == ClipFormat::None) {
        error = "cannot decode " + file.file.string() + ": not an Ogg Vorbis or WAV file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(file.file.stem().string(), std::vector<int16_t>{});
    clip->_path = file.path;
    clip->_job = std::make_shared<ClipJob>(file.file, format);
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
