#include "engine/platform/sdl/internal/sdl_audio_device.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/platform/ogg_length.h"
#include "engine/platform/wav_header.h"
#include "engine/core/log.h"

namespace tf::sdl {

namespace {

// The mixer marks a paused channel with the tick count of the pause, so a pause in SDL's very first
// millisecond would not hold.
void pause_channel(int channel) {
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  // Channel -1 means all channels, which is how apply_pause() uses this helper.
  Mix_Pause(channel);
}

// The first bytes of a long clip read for its header: the fmt chunk and whatever precedes the data.
constexpr size_t kHeadBytes = 64 * 1024;
// The last bytes of an Ogg file searched for its last page: a page is at most 65307 bytes.
constexpr size_t kTailBytes = 64 * 1024;
// Ogg files shorter than this are not looked at for streaming: at any quality the packer uses, a
// clip of kStreamSeconds takes several times as many bytes, and the many short effects are then
// read once, not twice.
constexpr uintmax_t kOggLookBytes = 16 * 1024;
constexpr int kStreamChannel = -2;  // the channel a streamed voice has: none of the mixer's

}  // namespace

SdlAudioDevice::SdlAudioDevice(const AssetFiles& assets, Log& log, Start start) : assets_(assets), log_(log) {
  waiting_ = true;
  if (start == Start::Now) open();
}

void SdlAudioDevice::open() {
  if (!waiting_) return;
  waiting_ = false;
  std::string why;
  audio_subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audio_subsystem_) {
    why = last_error();
  } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    why = Mix_GetError();
  } else {
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    if (Mix_QuerySpec(&rate_, &format, &channels) != 0) {
      frame_bytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    }
  }
  if (!open_) {
    log_.warning("audio: no sound device (" + why + "); the game runs silent");
    return;
  }
  // What played while the device was not there yet sounds now, in the order it was started.
  std::vector<VoiceId> waited;
  for (const auto& [id, voice] : voices_) waited.push_back(id);
  for (VoiceId id : waited) {
    auto it = voices_.find(id);
    if (it == voices_.end()) continue;
    Clip* c = load(it->second.clip);
    if (!c || !sound(id, *c, it->second)) voices_.erase(id);
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    clips_.clear();  // chunks go before the device they were decoded for
    Mix_CloseAudio();
  }
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<SdlAudioDevice::Clip> SdlAudioDevice::measure_long(const std::string& path) {
  std::error_code ec;
  const std::string file = assets_.full_path(path);
  const uintmax_t size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
  if (ec || size < kOggLookBytes) return std::nullopt;
  std::optional<std::string> head = assets_.read_head(path, kHeadBytes);
  if (!head) return std::nullopt;
  // Anything but a plain WAVE header or a whole Ogg Vorbis stream is left to the decoder, which
  // says what is wrong with it.
  double seconds = 0;
  if (head->starts_with("OggS")) {
    std::optional<std::string> tail = head->size() == size ? head : assets_.read_tail(path, kTailBytes);
    if (!tail) return std::nullopt;
    OggParse parsed = parse_ogg_length(*head, *tail, size);
    if (!parsed.info || parsed.info->seconds < kStreamSeconds) return std::nullopt;
    seconds = parsed.info->seconds;
  } else {
    if (size < kStreamBytes) return std::nullopt;
    WavParse parsed = parse_wav_head(*head, size);
    if (!parsed.info) return std::nullopt;
    seconds = parsed.info->seconds;
  }
  Clip clip;
  clip.seconds = static_cast<float>(seconds);
  clip.long_clip = true;
  return clip;
}

bool SdlAudioDevice::decode(const std::string& path, Clip& clip) {
  if (clip.chunk || !open_) return true;
  std::optional<std::string> bytes = assets_.read(path);
  SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
  clip.chunk.reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
  if (!clip.chunk) log_.warning("sound " + path + ": cannot be decoded: " + (bytes ? Mix_GetError() : "unreadable"));
  return clip.chunk != nullptr;
}

std::optional<SdlAudioDevice::Clip> SdlAudioDevice::measure(const std::string& bytes, std::string& why) {
  double seconds = 0;
  if (bytes.starts_with("OggS")) {
    OggParse parsed = parse_ogg_length(bytes, bytes, bytes.size());
    if (!parsed.info) {
      why = parsed.error;
      return std::nullopt;
    }
    seconds = parsed.info->seconds;
  } else {
    SDL_AudioSpec wave_format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &wave_format, &samples, &length)) {
      why = last_error();
      return std::nullopt;
    }
    const int bytes_per_frame = SDL_AUDIO_BITSIZE(wave_format.format) / 8 * wave_format.channels;
    if (bytes_per_frame > 0 && wave_format.freq > 0)
      seconds = static_cast<double>(length) / static_cast<double>(bytes_per_frame * wave_format.freq);
    SDL_FreeWAV(samples);
  }
  Clip clip;
  clip.seconds = static_cast<float>(seconds);
  return clip;
}

SdlAudioDevice::Clip* SdlAudioDevice::load(const std::string& path) {
  auto found = clips_.find(path);
  if (found != clips_.end()) return found->second ? &*found->second : nullptr;

  std::optional<Clip> clip = measure_long(path);
  std::optional<std::string> bytes = clip ? std::nullopt : assets_.read(path);
  std::string why;
  // Waiting for the device: measured now, decoded when it first sounds; a clip that cannot be
  // measured without its decoder opens the device at once.
  if (!clip && bytes && waiting_ && !(clip = measure(*bytes, why))) open();
  if (clip) {
    // Measured: decoded only if it is ever played otherwise than streamed.
  } else if (!bytes) {
    log_.warning("sound " + path + ": file not found or unreadable");
  } else if (open_) {
    // Decoded once into the device's own format, so that its length in bytes is its length in time.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    ChunkPtr chunk(Mix_LoadWAV_RW(rw, 1));
    if (!chunk) {
      log_.warning("sound " + path + ": cannot be decoded: " + Mix_GetError());
    } else {
      float seconds = static_cast<float>(chunk->alen) / static_cast<float>(frame_bytes_ * rate_);
      clip.emplace();
      clip->chunk = std::move(chunk);
      clip->seconds = seconds;
    }
  } else if (!(clip = measure(*bytes, why))) {
    log_.warning("sound " + path + ": cannot be decoded: " + why);
  }
  auto& slot = clips_[path];
  slot = std::move(clip);
  return slot ? &*slot : nullptr;
}

std::optional<float> SdlAudioDevice::clip_length(const std::string& clip) {
  const Clip* c = load(clip);
  if (!c) return std::nullopt;
  return c->seconds;
}

int SdlAudioDevice::mixer_volume(float volume) const {
  // Scales to the mixer's 0 to 128 range: volume 0.5 under master volume 0.5 gives 0.25 * 128 =
  // 32.
  return static_cast<int>(std::lround(std::clamp(volume * master_volume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlAudioDevice::owns_channel(VoiceId id, const Voice& voice) const {
  // The sign test must come first: a silent voice has channel -1, which is no valid index.
  return voice.channel >= 0 && channel_owner_[voice.channel] == id;
}

// Returns a channel with no owner, or -1 when all are held by loops. Any voice that had the
// channel is forgotten before the new one is recorded.
int SdlAudioDevice::free_channel() {
  for (int ch = 0; ch < kChannels; ++ch) {
    // A paused channel still counts as playing, so pausing does not give its channel away.
    if (Mix_Playing(ch)) continue;
    if (channel_owner_[ch] != 0) voices_.erase(channel_owner_[ch]);
    channel_owner_[ch] = 0;
    return ch;
  }
  // Every channel sounds: the oldest one-shot makes room; music and other loops keep theirs.
  int oldest = -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto it = voices_.find(channel_owner_[ch]);
    if (it == voices_.end() || it->second.loop) continue;
    // Ids grow with each started voice, so the smallest is the oldest. With owners 7 (looping), 12
    // and 9, the channel of 9 is taken.
    if (oldest < 0 || channel_owner_[ch] < channel_owner_[oldest]) oldest = ch;
  }
  if (oldest >= 0) {
    Mix_HaltChannel(oldest);
    voices_.erase(channel_owner_[oldest]);
    channel_owner_[oldest] = 0;
  }
  return oldest;
}

bool SdlAudioDevice::start_stream(const std::string& path, Clip& clip, Voice& voice) {
  if (!clip.music) clip.music.reset(Mix_LoadMUS(assets_.full_path(path).c_str()));
  if (!clip.music) {
    log_.warning("sound " + path + ": cannot be streamed (" + Mix_GetError() + "); decoded whole instead");
    clip.long_clip = false;
    return false;
  }
  // Started silent when paused, as a channel is.
  Mix_VolumeMusic(paused() ? 0 : mixer_volume(voice.volume));
  if (Mix_PlayMusic(clip.music.get(), -1) != 0) {
    log_.warning("sound " + path + ": cannot be streamed (" + Mix_GetError() + "); decoded whole instead");
    clip.long_clip = false;
    return false;
  }
  if (paused()) {
    Mix_PauseMusic();
    Mix_VolumeMusic(mixer_volume(voice.volume));
  }
  voice.channel = kStreamChannel;
  return true;
}

VoiceId SdlAudioDevice::play(const std::string& clip, float volume, bool loop) {
  Clip* c = load(clip);
  if (!c) return 0;
  Voice voice;
  voice.clip = clip;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.loop = loop;
  voice.length = c->seconds;
  VoiceId id = next_voice_;
  if (open_ && !sound(id, *c, voice)) return 0;
  ++next_voice_;
  voices_.emplace(id, voice);
  return id;
}

bool SdlAudioDevice::sound(VoiceId id, Clip& c, Voice& voice) {
  if (c.long_clip && voice.loop && (stream_voice_ == 0 || !is_playing(stream_voice_)) &&
      start_stream(voice.clip, c, voice)) {
    stream_voice_ = id;
    return true;
  }
  if (!decode(voice.clip, c)) return false;
  int ch = free_channel();
  if (ch < 0) {
    log_.warning("sound " + voice.clip + ": not played, every channel holds a looping voice");
    return false;
  }
  // Started silent when paused, so not one buffer of it is heard before the pause takes it.
  Mix_Volume(ch, paused() ? 0 : mixer_volume(voice.volume));
  if (Mix_PlayChannel(ch, c.chunk.get(), voice.loop ? -1 : 0) < 0) {
    log_.warning("sound " + voice.clip + ": cannot be played: " + Mix_GetError());
    return false;
  }
  if (paused()) {
    pause_channel(ch);
    Mix_Volume(ch, mixer_volume(voice.volume));
  }
  voice.channel = ch;
  channel_owner_[ch] = id;
  return true;
}

void SdlAudioDevice::stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (streamed(id)) {
    Mix_HaltMusic();
    stream_voice_ = 0;
  } else if (owns_channel(id, it->second)) {
    Mix_HaltChannel(it->second.channel);
    channel_owner_[it->second.channel] = 0;
  }
  voices_.erase(it);
}

void SdlAudioDevice::set_volume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  apply_volume(id, it->second);
}

void SdlAudioDevice::apply_volume(VoiceId id, const Voice& voice) {
  if (streamed(id)) {
    Mix_VolumeMusic(mixer_volume(voice.volume));
  } else if (owns_channel(id, voice)) {
    Mix_Volume(voice.channel, mixer_volume(voice.volume));
  }
}

bool SdlAudioDevice::is_playing(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  Voice& voice = it->second;
  if (!open_) return voice.loop || voice.elapsed < voice.length;
  if (streamed(id)) {
    if (Mix_PlayingMusic()) return true;  // a paused stream counts as playing
    stream_voice_ = 0;
  }
  if (owns_channel(id, voice) && Mix_Playing(voice.channel)) return true;
  if (owns_channel(id, voice)) channel_owner_[voice.channel] = 0;
  voices_.erase(it);
  return false;
}

void SdlAudioDevice::set_master_volume(float volume) {
  master_volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Folded into every channel's volume: one way that works on every version of the mixer.
  for (const auto& [id, voice] : voices_) apply_volume(id, voice);
}

void SdlAudioDevice::apply_pause() {
  if (!open_) return;
  if (paused()) {
    pause_channel(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudioDevice::set_paused(bool paused) {
  if (paused == game_paused_) return;
  game_paused_ = paused;
  apply_pause();
}

void SdlAudioDevice::set_backgrounded(bool backgrounded) {
  if (backgrounded == backgrounded_) return;
  backgrounded_ = backgrounded;
  apply_pause();
}

void SdlAudioDevice::advance(float seconds) {
  if (open_ || paused() || seconds <= 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.elapsed += seconds;
    // A 0.5 second clip advanced by 0.2 per frame reaches 0.6 on the third frame and is removed.
    // Loops stay until stop().
    if (!it->second.loop && it->second.elapsed >= it->second.length) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<float> SdlAudioDevice::channel_volume(VoiceId id) const {
  if (open_ && streamed(id)) {
    if (!Mix_PlayingMusic()) return std::nullopt;
    return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
  }
  auto it = voices_.find(id);
  if (!open_ || it == voices_.end() || !owns_channel(id, it->second) || !Mix_Playing(it->second.channel)) {
    return std::nullopt;
  }
  return static_cast<float>(Mix_Volume(it->second.channel, -1)) / MIX_MAX_VOLUME;
}

bool SdlAudioDevice::channel_paused(VoiceId id) const {
  if (open_ && streamed(id)) return Mix_PausedMusic() != 0;
  auto it = voices_.find(id);
  return open_ && it != voices_.end() && owns_channel(id, it->second) && Mix_Paused(it->second.channel);
}

}  // namespace tf::sdl
