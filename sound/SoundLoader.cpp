/*
 * Chooses a decoder from the file name's extension and turns the file into PcmData.
 */
#include "sound/SoundLoader.h"

#include <new>
#include <optional>

#include "sound/Mp3Decoder.h"
#include "sound/WaveReader.h"
#include "util/FileUtil.h"

namespace tsukimado {

SoundReader ReaderForPath(std::string_view path) {
    std::string extension = ExtensionPart(path);
    // Bytes of multibyte UTF-8 characters are all above 0x7F, so lowering
    // ASCII letters alone never touches them.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension == ".mp3" ? SoundReader::Mp3 : SoundReader::Wave;
}

bool LoadSoundFile(std::string_view path, PcmData& out) {
    try {
        // The result is built here and moved to out only once it is complete, so a failed decode
        // leaves the caller's data untouched.
        std::optional<PcmData> pcm;
        if (ReaderForPath(path) == SoundReader::Mp3) {
            pcm = DecodeMp3File(path);
        } else {
            std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path, kMaxSoundFileBytes);
            if (file) pcm = DecodeWave(*file);
        }
        if (!pcm) return false;
        out = std::move(*pcm);
        return true;
    } catch (const std::bad_alloc&) {
        // Running out of memory for a large sound counts as an ordinary failed load.
        return false;
    }
}

}  // namespace tsukimado
