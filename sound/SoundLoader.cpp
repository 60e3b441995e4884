#include "sound/SoundLoader.h"

#include <cerrno>
#include <new>
#include <optional>

#include "sound/Mp3Decoder.h"
#include "sound/WaveReader.h"
#include "util/FileUtil.h"
#include "util/SaveReport.h"

namespace tsukimado {

namespace {

std::string ReadFailure(int error) {
    if (error == EFBIG) return "larger than " + std::to_string(kMaxSoundFileBytes >> 20) + " MiB";
    return SystemErrorText(error);
}

std::string DecodedTooLarge() {
    return "decodes to more than " + std::to_string(kMaxDecodedSoundBytes >> 20) + " MiB";
}

std::optional<PcmData> Decode(std::string_view path, std::string& why) {
    std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path, kMaxSoundFileBytes);
    if (!file) {
        why = ReadFailure(errno);
        return std::nullopt;
    }
    if (file->empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    if (ReaderForPath(path) == SoundReader::Mp3) {
        Mp3DecodeStats stats;
        std::optional<PcmData> pcm = DecodeMp3(*file, &stats);
        if (!pcm) why = stats.overDecodedLimit ? DecodedTooLarge() : "not an MP3 stream it can decode";
        return pcm;
    }
    std::optional<PcmData> pcm = DecodeWave(*file);
    if (!pcm) {
        why = "not a WAVE file it can decode";
    } else if (pcm->samples.size() > kMaxDecodedSoundBytes) {
        why = DecodedTooLarge();
        return std::nullopt;
    }
    return pcm;
}

}  // namespace

SoundReader ReaderForPath(std::string_view path) {
    std::string extension = ExtensionPart(path);
    // Bytes of multibyte UTF-8 characters are all above 0x7F, so lowering
    // ASCII letters alone never touches them.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension == ".mp3" ? SoundReader::Mp3 : SoundReader::Wave;
}

bool LoadSoundFile(std::string_view path, PcmData& out, std::string* why) {
    std::string reason;
    try {
        std::optional<PcmData> pcm = Decode(path, reason);
        if (pcm) {
            out = std::move(*pcm);
            return true;
        }
    } catch (const std::bad_alloc&) {
        reason = SystemErrorText(ENOMEM);
    }
    if (why) *why = std::move(reason);
    return false;
}

void ReportSoundFailure(std::string_view path, std::string_view reason) {
    static SaveFailureLog log(stderr, "load sound");
    log.Report(path, reason);
}

}  // namespace tsukimado
