#pragma once
// Loading a sound file into PCM: ".mp3" (in any letter case) goes to the MP3
// decoder, every other name to the RIFF/WAVE reader.
#include <string>
#include <string_view>

#include "sound/WaveFormat.h"

namespace tsukimado {

enum class SoundReader { Mp3, Wave };

SoundReader ReaderForPath(std::string_view path);

// On success fills out and returns true; on any failure returns false,
// leaves out as it was and, when why is given, puts the reason there in a
// few words. A file larger than kMaxSoundFileBytes fails without being read,
// one that would decode to more than kMaxDecodedSoundBytes without being
// kept.
bool LoadSoundFile(std::string_view path, PcmData& out, std::string* why = nullptr);

// "tsukimado: cannot load sound PATH: REASON" on standard error, once per
// file and run. The game plays on without that sound.
void ReportSoundFailure(std::string_view path, std::string_view reason);

}  // namespace tsukimado
