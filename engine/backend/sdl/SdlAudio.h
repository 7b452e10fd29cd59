// Sound through SDL_mixer: the AudioBackend of the desktop host.
//
// Files are read through the asset folders and recognised by their content
// (a ".mp3" holding WAV data plays as WAV). Effects are cached by file name
// and play on mixer channels; more channels are added when all are busy.
#pragma once

#include <memory>

namespace engine {

class AudioBackend;

/// Opens the audio device and returns an SDL_mixer backend, or nullptr with
/// ONE log line when there is no device (e.g. in CI).
std::unique_ptr<AudioBackend> createSdlAudioBackend();

/// Hands the engine's audio player an SDL_mixer backend when a device opens,
/// else leaves it silent. Returns true when sound will be heard.
bool installSdlAudio();

/// Closes the device (after the player dropped the backend).
void shutdownSdlAudio();

}  // namespace engine
