#pragma once
// Loading a sound file into PCM: ".mp3" (in any letter case) goes to the MP3
// decoder, every other name to the RIFF/WAVE reader.
#include <string_view>

#include "sound/WaveFormat.h"

namespace tsukimado {

enum class SoundReader { Mp3, Wave };

SoundReader ReaderForPath(std::string_view path);

// On success fills out and returns true; on any failure returns false and
// leaves out as it was. Nothing is reported. A file larger than
// kMaxSoundFileBytes fails without being read.
bool LoadSoundFile(std::string_view path, PcmData& out);

}  // namespace tsukimado
